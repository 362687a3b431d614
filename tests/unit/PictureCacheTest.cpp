// The picture cache: what it stores comes back as it was; a damaged or
// truncated entry is ignored (and made again by the caller), never trusted;
// a folder that cannot be written means no cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Unprivileged.h"
#include "platform/PictureCache.h"
#include "platform/SdlHandles.h"

namespace fs = std::filesystem;

namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tumbo-picture-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_NE(pixels, nullptr);
        for (int i = 0; i < 8 * 4; ++i) static_cast<Uint32*>(pixels->pixels)[i] = 0x01020304u * (i + 1);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir / "pictures", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path onlyEntry() const {
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".px") return e.path();
        return {};
    }
    fs::path dir;
    SurfaceHandle pixels;
};

TEST_F(PictureCacheTest, StoredPixelsComeBackForTheSameContentAndSizeOnly) {
    PictureCache cache(dir);
    const auto key = contentHash("<svg/>");
    cache.store(key, *pixels);
    SurfaceHandle back = cache.load(key, 8, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back->pixels, pixels->pixels, 8 * 4 * 4), 0);
    EXPECT_EQ(cache.load(key, 8, 5), nullptr) << "another size";
    EXPECT_EQ(cache.load(contentHash("<svg />"), 8, 4), nullptr) << "changed content";
    EXPECT_FALSE(cache.knownGood(key));
    cache.markGood(key);
    EXPECT_TRUE(cache.knownGood(key));
}

// Each damage is ignored and the entry removed, so the picture is drawn and stored again.
TEST_F(PictureCacheTest, DamagedEntriesAreIgnoredAndRemoved) {
    struct Damage {
        const char* what;
        void (*apply)(const fs::path&);
    };
    const Damage cases[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"too long", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "x"; }},
        {"a pixel changed",
         [](const fs::path& f) {
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekp(-3, std::ios::end);
             s.put('\x7f');
         }},
        {"header changed",
         [](const fs::path& f) {
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekp(1);
             s.put('X');
         }},
    };
    const auto key = contentHash("<svg/>");
    for (const Damage& d : cases) {
        PictureCache cache(dir);
        cache.store(key, *pixels);
        fs::path entry = onlyEntry();
        ASSERT_FALSE(entry.empty()) << d.what;
        d.apply(entry);
        EXPECT_EQ(cache.load(key, 8, 4), nullptr) << d.what;
        EXPECT_FALSE(fs::exists(entry)) << d.what;
        cache.store(key, *pixels);
        EXPECT_NE(cache.load(key, 8, 4), nullptr) << d.what << ": stored again";
    }
}

TEST_F(PictureCacheTest, AFolderThatCannotBeWrittenMeansNoCache) {
    fs::create_directories(dir / "pictures");
    fs::permissions(dir / "pictures", fs::perms::owner_read | fs::perms::owner_exec);
    Unprivileged user;
    user.become(dir);
    ASSERT_FALSE(HasFatalFailure());
    PictureCache cache(dir / "pictures");
    cache.store(contentHash("<svg/>"), *pixels);
    EXPECT_FALSE(cache.writable());
    EXPECT_EQ(cache.load(contentHash("<svg/>"), 8, 4), nullptr);
    user.restore();
    fs::permissions(dir / "pictures", fs::perms::owner_all);
}

TEST_F(PictureCacheTest, AFileInPlaceOfTheFolderMeansNoCache) {
    fs::create_directories(dir);
    std::ofstream(dir / "pictures") << "not a folder";
    PictureCache cache(dir / "pictures");
    // Asked before any store, so the constructor or this query must already find the folder
    // unusable.
    EXPECT_FALSE(cache.writable());
    cache.store(contentHash("<svg/>"), *pixels);  // does nothing, fails nothing
    EXPECT_EQ(cache.load(contentHash("<svg/>"), 8, 4), nullptr);
}

}  // namespace
