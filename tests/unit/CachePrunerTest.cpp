// Pruning the cache folders: entries unused for a while go, used ones stay,
// the size cap keeps the most recently used, files of an older format and
// temporaries left behind go; foreign files, symbolic links and sub-folders
// are never touched, and a folder that cannot be pruned is left as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Unprivileged.h"
#include "platform/CachePruner.h"
#include "platform/PictureCache.h"
#include "platform/SdlHandles.h"
#include "platform/audio/SoundBank.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Time = CachePruner::Time;

class CachePrunerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tumbo-cache-prune-" + std::to_string(::getpid()));
        fs::remove_all(root);
        dir = root / "cache";
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // A file of `bytes` bytes last used (read and written) `ago` before `now`.
    fs::path make(const std::string& name, size_t bytes, std::chrono::seconds ago) {
        const fs::path f = dir / name;
        std::ofstream(f, std::ios::binary) << std::string(bytes, 'x');
        age(f, ago);
        return f;
    }
    void age(const fs::path& f, std::chrono::seconds ago) {
        const auto t = std::chrono::duration_cast<std::chrono::nanoseconds>((now - ago).time_since_epoch()).count();
        const timespec ts{static_cast<time_t>(t / 1000000000), static_cast<long>(t % 1000000000)};
        const timespec times[2] = {ts, ts};
        ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << f;
    }
    // Entries "<name>.e", markers "<name>.m" (grouped by the name), temporaries "<entry>.tmp-<pid>".
    static CachePolicy policy(std::uintmax_t maxBytes = 1000) {
        CachePolicy p;
        auto isEntry = [](std::string_view n) { return n.size() > 2 && n.ends_with(".e"); };
        p.kind = [isEntry](std::string_view n) {
            if (isEntry(n)) return CachePolicy::Kind::Entry;
            if (n.size() > 2 && n.ends_with(".m")) return CachePolicy::Kind::Marker;
            if (isTemporaryOf(n, isEntry)) return CachePolicy::Kind::Temporary;
            return CachePolicy::Kind::Foreign;
        };
        p.group = [](std::string_view n) { return std::string(n.substr(0, n.find('.'))); };
        p.maxBytes = maxBytes;
        p.maxUnused = 24h * 30;
        return p;
    }
    CachePruner pruner(const CachePolicy& p) {
        return CachePruner(dir, p, [t = now] { return t; });
    }
    bool has(const std::string& name) const {
        std::error_code ec;
        return fs::exists(fs::symlink_status(dir / name, ec));
    }

    fs::path root, dir;
    Time now = std::chrono::system_clock::now();
};

TEST_F(CachePrunerTest, UnusedEntriesGoAndUsedOnesStay) {
    make("fresh.e", 10, 24h);
    make("old.e", 10, 24h * 40);
    const fs::path used = make("usedtoday.e", 10, 24h * 40);
    CacheUse use;
    EXPECT_TRUE(use.mark(used));  // read in this run: its access time is now
    EXPECT_FALSE(use.mark(used)) << "once per run";
    make("stale.m", 0, 24h * 40);  // a marker whose entries are gone
    make("fresh.m", 0, 24h * 40);  // old, but its entry "fresh.e" stays
    make("young.m", 0, 24h);
    make("old.e.tmp-123", 10, 2h);      // left by a writer that stopped
    make("fresh.e.tmp-456", 10, 1min);  // may be being written now
    CachePruner p(dir, policy());       // the real clock: the marked entry was used just now
    p.runToEnd();
    EXPECT_TRUE(p.problem().empty()) << p.problem();
    EXPECT_TRUE(has("fresh.e"));
    EXPECT_FALSE(has("old.e"));
    EXPECT_TRUE(has("usedtoday.e"));
    EXPECT_FALSE(has("stale.m"));
    EXPECT_TRUE(has("fresh.m"));
    EXPECT_TRUE(has("young.m"));
    EXPECT_FALSE(has("old.e.tmp-123"));
    EXPECT_TRUE(has("fresh.e.tmp-456"));
    EXPECT_EQ(p.removed(), 3);
    EXPECT_EQ(p.bytesRemoved(), 20u);
}

// Past the cap the least recently used go first, whatever their size; reading
// the entries' headers to check their format does not count as a use.
TEST_F(CachePrunerTest, TheSizeCapKeepsTheMostRecentlyUsed) {
    for (const bool readsHeaders : {false, true}) {
        SCOPED_TRACE(readsHeaders ? "the policy reads headers" : "no header check");
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        make("a.e", 100, 1h);
        make("b.e", 100, 2h);
        make("c.e", 100, 3h);
        make("d.e", 10, 4h);  // small, but older than one that does not fit
        make("e.e", 100, 5h);
        make("c.m", 0, 24h * 40);  // goes with its entry
        make("a.m", 0, 24h * 40);
        CachePolicy pol = policy(250);
        if (readsHeaders) {
            pol.headerBytes = 4;
            pol.current = [](std::string_view head) { return head == "xxxx"; };
        }
        auto p = pruner(pol);
        p.runToEnd();
        EXPECT_TRUE(has("a.e"));
        EXPECT_TRUE(has("b.e"));
        EXPECT_FALSE(has("c.e"));
        EXPECT_FALSE(has("d.e"));
        EXPECT_FALSE(has("e.e"));
        EXPECT_FALSE(has("c.m"));
        EXPECT_TRUE(has("a.m"));
        EXPECT_EQ(p.bytesKept(), 200u);
        // A second pass finds nothing more to do: the kept entries' last use is as it was.
        auto again = pruner(policy(200));
        again.runToEnd();
        EXPECT_EQ(again.removed(), 0);
    }
}

// What this run has used stays even past the cap; older entries go.
TEST_F(CachePrunerTest, EntriesUsedInThisRunStayPastTheCap) {
    make("a.e", 100, 1h);
    make("b.e", 100, 2h);
    make("c.e", 100, 3h);
    make("d.e", 100, 4h);
    auto p = pruner(policy(150));
    p.keepUsedSince(now - 2h - 30min);
    p.runToEnd();
    EXPECT_TRUE(has("a.e"));
    EXPECT_TRUE(has("b.e"));
    EXPECT_FALSE(has("c.e"));
    EXPECT_FALSE(has("d.e"));
}

TEST_F(CachePrunerTest, ForeignFilesLinksAndFoldersAreLeftAlone) {
    const fs::path outside = root / "precious.e";
    std::ofstream(outside) << "keep me";
    age(outside, 24h * 400);
    make("notes.txt", 10, 24h * 400);
    make("x.e.tmp-12a", 10, 24h * 400);  // not a temporary of the cache's form
    fs::create_symlink(outside, dir / "link.e");
    fs::create_symlink(outside, dir / "link.e.tmp-1");
    fs::create_directory(dir / "folder.e");
    std::ofstream(dir / "folder.e" / "inside.e") << "x";
    age(dir / "folder.e" / "inside.e", 24h * 400);
    auto p = pruner(policy(0));  // a cap of nothing: every entry it may touch goes
    p.runToEnd();
    EXPECT_EQ(p.removed(), 0);
    EXPECT_TRUE(has("notes.txt"));
    EXPECT_TRUE(has("x.e.tmp-12a"));
    EXPECT_TRUE(has("link.e"));
    EXPECT_TRUE(has("link.e.tmp-1"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(dir / "folder.e" / "inside.e"));

    // A cache folder that is itself a link is not pruned.
    fs::create_symlink(dir, root / "linked");
    CachePruner viaLink(root / "linked", policy(0), [t = now] { return t; });
    make("real.e", 10, 24h * 400);
    viaLink.runToEnd();
    EXPECT_TRUE(has("real.e"));
    EXPECT_NE(viaLink.problem().find("symbolic link"), std::string::npos) << viaLink.problem();
}

TEST_F(CachePrunerTest, AFolderThatCannotBePrunedIsHarmless) {
    // Missing: nothing to do, nothing said.
    CachePruner missing(root / "none", policy(), [t = now] { return t; });
    missing.runToEnd();
    EXPECT_TRUE(missing.done());
    EXPECT_TRUE(missing.problem().empty());
    // A file where the folder should be: one message, the file untouched.
    std::ofstream(root / "file.e") << "x";
    CachePruner notAFolder(root / "file.e", policy(), [t = now] { return t; });
    notAFolder.runToEnd();
    EXPECT_NE(notAFolder.problem().find("not a folder"), std::string::npos) << notAFolder.problem();
    EXPECT_TRUE(fs::exists(root / "file.e"));
    // Read-only: nothing removed, one message.
    make("old.e", 10, 24h * 400);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Unprivileged user;
    user.become(root);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(::faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS), 0) << "the folder must be read-only to this test";
    auto p = pruner(policy());
    p.runToEnd();
    EXPECT_TRUE(has("old.e"));
    EXPECT_NE(p.problem().find("cannot be read or written"), std::string::npos) << p.problem();
}

// The work comes in small steps; an entry used between its listing and its
// removal stays.
TEST_F(CachePrunerTest, WorksInStepsAndKeepsAnEntryUsedMeanwhile) {
    for (int i = 0; i < 40; ++i) make("n" + std::to_string(i) + ".e", 10, 24h * 40);
    CachePruner p(dir, policy());  // the real clock, so a use now counts as recent
    int steps = 0;
    while (p.removed() == 0 && p.step(4)) ++steps;
    EXPECT_GE(steps, 10) << "forty files listed in steps of four operations";
    ASSERT_GT(p.removed(), 0);
    // The entries still there are used again before the removals reach them.
    std::vector<std::string> left;
    for (int i = 0; i < 40; ++i)
        if (has("n" + std::to_string(i) + ".e")) left.push_back("n" + std::to_string(i) + ".e");
    ASSERT_FALSE(left.empty());
    CacheUse use;
    for (auto& n : left) use.mark(dir / n);
    p.runToEnd();
    for (auto& n : left) EXPECT_TRUE(has(n)) << n;
    EXPECT_EQ(p.removed(), 40 - static_cast<long>(left.size()));
}

// The two caches' own rules: their names, and the format version in their headers.
TEST_F(CachePrunerTest, EachCacheKnowsItsNamesAndOlderFormats) {
    const std::string hash = "0123456789abcdef";
    // Pictures: a current entry (written by the cache) and one of an older version.
    {
        PictureCache cache(root / "pictures");
        SurfaceHandle px(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_NE(px, nullptr);
        cache.store(0x0123456789abcdefull, *px);
    }
    const fs::path pictures = root / "pictures";
    const fs::path current = pictures / (hash + "-4x4.px");
    ASSERT_TRUE(fs::exists(current));
    fs::copy_file(current, pictures / "fedcba9876543210-4x4.px");
    {
        std::fstream f(pictures / "fedcba9876543210-4x4.px", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8);
        const std::uint32_t older = 0;
        f.write(reinterpret_cast<const char*>(&older), sizeof older);
    }
    std::ofstream(pictures / (hash + ".ok"));
    std::ofstream(pictures / "0123456789ABCDEF-4x4.px") << "upper-case: not the cache's";
    std::ofstream(pictures / "0123456789abcdef-4x.px") << "no height: not the cache's";
    std::ofstream(pictures / "readme.txt") << "not the cache's";
    CachePruner pp(pictures, PictureCache::prunePolicy());
    pp.runToEnd();
    EXPECT_TRUE(fs::exists(current));
    EXPECT_TRUE(fs::exists(pictures / (hash + ".ok")));
    EXPECT_FALSE(fs::exists(pictures / "fedcba9876543210-4x4.px")) << "an older format version";
    EXPECT_TRUE(fs::exists(pictures / "0123456789ABCDEF-4x4.px"));
    EXPECT_TRUE(fs::exists(pictures / "0123456789abcdef-4x.px"));
    EXPECT_TRUE(fs::exists(pictures / "readme.txt"));

    // Sounds: a clip the bank wrote, the same with another synthesis version, foreign names.
    const fs::path sounds = root / "sounds";
    {
        SoundBank bank;
        bank.setCacheFolder(sounds);
        ASSERT_EQ(bank.loadJsonText(R"({"sounds": {"S": {"layers": [{"wave": "noise", "seconds": 0.05}]}}})", "t.json"),
                  "");
        bank.get("S")->samples();
    }
    fs::path clip;
    for (auto& e : fs::directory_iterator(sounds)) clip = e.path();
    ASSERT_EQ(clip.extension(), ".pcm");
    fs::copy_file(clip, sounds / "00000000000000aa.pcm");
    {
        std::fstream f(sounds / "00000000000000aa.pcm", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(12);
        const std::uint32_t older = 0;
        f.write(reinterpret_cast<const char*>(&older), sizeof older);
    }
    std::ofstream(sounds / "music.pcm") << "not the cache's";
    CachePruner sp(sounds, SoundBank::cachePrunePolicy());
    sp.runToEnd();
    EXPECT_TRUE(fs::exists(clip));
    EXPECT_FALSE(fs::exists(sounds / "00000000000000aa.pcm")) << "an older synthesis version";
    EXPECT_TRUE(fs::exists(sounds / "music.pcm"));
}

// A read from either cache marks the entry used; its modification time stays.
TEST_F(CachePrunerTest, ReadingAnEntryMarksItUsed) {
    auto lastAccess = [](const fs::path& f) {
        struct stat st {};
        ::stat(f.c_str(), &st);
        return st.st_atim.tv_sec;
    };
    PictureCache cache(root / "pictures");
    SurfaceHandle px(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(px, nullptr);
    cache.store(42, *px);
    fs::path entry;
    for (auto& e : fs::directory_iterator(root / "pictures")) entry = e.path();
    now = std::chrono::system_clock::now();
    age(entry, 24h * 40);
    const auto written = fs::last_write_time(entry);
    ASSERT_NE(SurfaceHandle(cache.load(42, 4, 4)), nullptr);
    EXPECT_GE(lastAccess(entry), std::chrono::system_clock::to_time_t(now) - 1);
    EXPECT_EQ(fs::last_write_time(entry), written);

    const fs::path sounds = root / "sounds";
    const std::string def = R"({"sounds": {"S": {"layers": [{"wave": "noise", "seconds": 0.05}]}}})";
    {
        SoundBank bank;
        bank.setCacheFolder(sounds);
        ASSERT_EQ(bank.loadJsonText(def, "t.json"), "");
        bank.get("S")->samples();
    }
    fs::path clip;
    for (auto& e : fs::directory_iterator(sounds)) clip = e.path();
    age(clip, 24h * 40);
    SoundBank again;
    again.setCacheFolder(sounds);
    ASSERT_EQ(again.loadJsonText(def, "t.json"), "");
    again.get("S")->samples();
    EXPECT_GE(lastAccess(clip), std::chrono::system_clock::to_time_t(now) - 1);
}

}  // namespace
