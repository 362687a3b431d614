#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "TempFolder.h"
#include "Unprivileged.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

using test_files::readBytes;
using test_files::writeBytes;

// A fresh folder per test, removed afterwards.
class PrefsFileTest : public ::testing::Test {
protected:
    void TearDown() override { unprivileged.restore(); }

    // The folder's permissions must hold against the test itself.
    void actAsUnprivilegedUser() { unprivileged.become(dir); }
    void setFolderWritable(bool writable) {
        fs::permissions(dir, writable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
    }
    std::vector<std::string> entries() const { return folder.entries(); }

    TempFolder folder{"prefs"};
    const fs::path& dir = folder.path();
    fs::path file = dir / "prefs.json";
    Unprivileged unprivileged;
};

// Written on one line, unlike the indented layout the store saves. A file that still equals this
// text has therefore not been rewritten, even with the same values.
const std::string ValidPrefs =
    R"({"format":"tumbo-prefs","version":1,"ints":{"TumboCoins":3000},"reals":{"Heart":6.0}})";

TEST(PrefsValues, AbsentKeysAndTypeMismatchesGiveTheDefault) {
    Prefs prefs;
    EXPECT_EQ(prefs.getInt("TumboCoins", 17), 17);
    EXPECT_EQ(prefs.getFloat("Heart", 2.5f), 2.5f);
    EXPECT_FALSE(prefs.hasKey("TumboCoins"));

    prefs.setInt("TumboCoins", 3000);
    prefs.setFloat("Heart", 6.5f);
    EXPECT_EQ(prefs.getInt("TumboCoins", 17), 3000);
    EXPECT_EQ(prefs.getFloat("Heart", 2.5f), 6.5f);
    // A stored integer is not converted when read as a real: the 3000 is ignored and the default
    // 2.5 comes back. The same holds the other way round.
    EXPECT_EQ(prefs.getFloat("TumboCoins", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getInt("Heart", 17), 17);
    EXPECT_TRUE(prefs.hasKey("TumboCoins"));
    EXPECT_TRUE(prefs.hasKey("Heart"));

    // Writing the other type replaces the value.
    prefs.setFloat("TumboCoins", 1.5f);
    // A key has one type at a time, so the old integer must be gone and not merely hidden behind
    // the real.
    EXPECT_EQ(prefs.getInt("TumboCoins", 17), 17);
    EXPECT_EQ(prefs.getFloat("TumboCoins"), 1.5f);
}

// Without a path there is nothing to write, yet flush() still succeeds and clears the pending
// mark, so callers need no special case.
TEST(PrefsValues, MemoryOnlyStoreFlushesWithoutAFile) {
    Prefs prefs;
    EXPECT_EQ(prefs.load(), "");
    prefs.setInt("TumboCoins", 5);
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("TumboCoins"), 5);
}

TEST(PrefsValues, SettingTheSameValueAgainIsNotAChange) {
    Prefs prefs;
    prefs.setInt("TumboCoins", 5);
    prefs.setFloat("Heart", 0.0f);
    prefs.flush();
    prefs.setInt("TumboCoins", 5);
    prefs.setFloat("Heart", 0.0f);
    EXPECT_FALSE(prefs.dirty());
    // Negative zero equals zero under ==, so the store has to tell them apart in some finer way,
    // or this change would be lost.
    prefs.setFloat("Heart", -0.0f);
    EXPECT_TRUE(prefs.dirty());
}

// Loading must not create the file either: a first start without changes leaves the folder empty.
TEST_F(PrefsFileTest, MissingFileLoadsEmpty) {
    Prefs prefs(file);
    EXPECT_EQ(prefs.load(), "");
    EXPECT_FALSE(prefs.hasKey("TumboCoins"));
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(entries().empty());
}

TEST_F(PrefsFileTest, ValuesRoundTripExactlyThroughTheFile) {
    // The ends of the int range, zero and a negative number, where narrowing or sign mistakes
    // would show.
    const std::vector<std::pair<std::string, int>> ints = {{"TumboCoins", 3000},
                                                           {"Min", std::numeric_limits<int>::min()},
                                                           {"Max", std::numeric_limits<int>::max()},
                                                           {"Zero", 0},
                                                           {"Negative", -42}};
    // Values that lose something easily in text: fractions with no exact decimal form, the sign of
    // zero, the smallest denormal and both ends of the float range. The last key checks quote
    // escaping and non-ASCII text.
    const std::vector<std::pair<std::string, float>> reals = {{"Tenth", 0.1f},
                                                              {"Third", 1.0f / 3.0f},
                                                              {"NegZero", -0.0f},
                                                              {"Tiny", std::numeric_limits<float>::denorm_min()},
                                                              {"Big", std::numeric_limits<float>::max()},
                                                              {"Lowest", std::numeric_limits<float>::lowest()},
                                                              {"Key with \"quotes\" and ü", 6.0f}};
    {
        Prefs writer(file);
        ASSERT_EQ(writer.load(), "");
        for (const auto& [k, v] : ints) writer.setInt(k, v);
        for (const auto& [k, v] : reals) writer.setFloat(k, v);
        ASSERT_TRUE(writer.flush()) << writer.lastError();
    }
    // Read with a JSON parser directly, so that a mistake shared by the store's writer and reader
    // cannot cancel itself out.
    auto doc = nlohmann::json::parse(readBytes(file));
    EXPECT_EQ(doc["format"], "tumbo-prefs");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["ints"]["TumboCoins"], 3000);

    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    // The default of 1 occurs in neither list, so a lost key cannot pass for a stored value. The
    // reals are compared bit by bit, since == would accept 0.0 for -0.0.
    for (const auto& [k, v] : ints) EXPECT_EQ(reader.getInt(k, 1), v) << k;
    for (const auto& [k, v] : reals)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reader.getFloat(k, 1)), std::bit_cast<std::uint32_t>(v)) << k;
}

// There is no flush() here: leaving the inner scope is what saves, before the reader opens the
// file.
TEST_F(PrefsFileTest, DestructorWritesPendingChanges) {
    {
        Prefs writer(file);
        writer.load();
        writer.setInt("TumboCoins", 12);
    }
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_EQ(reader.getInt("TumboCoins"), 12);
}

TEST_F(PrefsFileTest, TickWritesOnlyAfterTheDelay) {
    Prefs prefs(file);
    prefs.load();
    prefs.tick(100.0);
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, nothing to write";

    prefs.setInt("TumboCoins", 7);
    prefs.tick(100.0);
    prefs.tick(100.15);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(prefs.dirty());

    // A further change while waiting does not restart the wait.
    prefs.setInt("TumboCoins", 8);
    prefs.tick(100.45);
    EXPECT_FALSE(prefs.dirty());
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_EQ(reader.getInt("TumboCoins"), 8);
}

// The save wait is real time, read from the store's clock, not the frames'
// time: a world that runs 16 ms game frames in 1 ms of real time each (a fast
// headless run) saves once per wait, and a change is on disk once the wait of
// real time has passed, however few frames ran meanwhile.
TEST_F(PrefsFileTest, FramesSaveOnTheRealClock) {
    Prefs prefs(file);
    ASSERT_EQ(prefs.load(), "");
    double now = 0;
    prefs.setRealClock([&] { return now; });
    World w;
    w.setPrefs(&prefs);
    int frames = 0;
    for (; frames < 290; ++frames) {  // 1 ms of real time each
        now = frames * 0.001;
        prefs.setInt("TumboCoins", frames);
        w.frame(1.0 / 60.0);
    }
    EXPECT_EQ(prefs.savesWritten(), 0) << "game time passed " << frames / 60.0 << " s, real time less than the wait";
    EXPECT_FALSE(fs::exists(file));
    now = 0.3;
    w.frame(1.0 / 60.0);
    EXPECT_EQ(prefs.savesWritten(), 1);
    EXPECT_FALSE(prefs.dirty());
    {
        Prefs reader(file);
        ASSERT_EQ(reader.load(), "");
        EXPECT_EQ(reader.getInt("TumboCoins"), frames - 1);
    }
    // A change after the save waits again, even through a long game frame.
    prefs.setInt("TumboCoins", 1000);
    w.frame(1.0 / 60.0);
    now = 0.45;
    w.frame(0.5);
    EXPECT_EQ(prefs.savesWritten(), 1);
    now = 0.6;
    w.frame(1.0 / 60.0);
    EXPECT_EQ(prefs.savesWritten(), 2);
    w.setPrefs(nullptr);
}

// A change is on disk 0.3 s of the store's clock after the first frame that
// sees it: nothing at 0.29 s, the file at 0.30 s; a later change waits its own
// 0.3 s from the frame that sees it.
TEST_F(PrefsFileTest, AChangeIsSavedThreeTenthsOfASecondAfterAFrameSeesIt) {
    Prefs prefs(file);
    ASSERT_EQ(prefs.load(), "");
    double now = 0;
    prefs.setRealClock([&] { return now; });
    World w;
    w.setPrefs(&prefs);
    auto coinsOnDisk = [&]() -> int {
        if (!fs::exists(file)) return -1;
        Prefs reader(file);
        EXPECT_EQ(reader.load(), "");
        return reader.getInt("TumboCoins", -1);
    };
    struct Step {
        int change;  // stored just before the frame, or -1
        double at;   // the store's clock during the frame
        int onDisk;  // the coins the file holds after it (-1: no file)
    };
    const std::vector<Step> steps = {{7, 0.0, -1}, {-1, 0.29, -1}, {-1, 0.30, 7},
                                     {8, 0.5, 7},  {-1, 0.79, 7},  {-1, 0.80, 8}};
    for (const Step& s : steps) {
        if (s.change >= 0) prefs.setInt("TumboCoins", s.change);
        now = s.at;
        w.frame(1.0 / 60.0);
        EXPECT_EQ(coinsOnDisk(), s.onDisk) << "after the frame at " << s.at << " s";
    }
    w.setPrefs(nullptr);
}

// Saving three times shows that each save cleans up after itself, and also that folders which
// already exist are no obstacle.
TEST_F(PrefsFileTest, FlushCreatesMissingFoldersAndLeavesNoTempFiles) {
    Prefs prefs(dir / "a" / "b" / "prefs.json");
    prefs.load();
    for (int i = 0; i < 3; ++i) {
        prefs.setInt("TumboCoins", i);
        ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"a"});
    std::vector<std::string> inner;
    for (const auto& e : fs::directory_iterator(dir / "a" / "b")) inner.push_back(e.path().filename().string());
    EXPECT_EQ(inner, std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsFileTest, DeleteAllPersistsAnEmptyStore) {
    writeBytes(file, ValidPrefs);
    {
        Prefs prefs(file);
        ASSERT_EQ(prefs.load(), "");
        ASSERT_TRUE(prefs.hasKey("TumboCoins"));
        // Clears the values in memory and marks the store as changed; the file keeps its old
        // contents until the flush.
        prefs.deleteAll();
        EXPECT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    }
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_FALSE(reader.hasKey("TumboCoins"));
    EXPECT_FALSE(reader.hasKey("Heart"));
}

// JSON has no way to write NaN, so such a value is left out of the file. The save still succeeds,
// and the other values are kept.
TEST_F(PrefsFileTest, NonFiniteRealStaysInMemoryAndFileStaysLoadable) {
    {
        Prefs prefs(file);
        prefs.load();
        prefs.setFloat("Broken", std::numeric_limits<float>::quiet_NaN());
        prefs.setFloat("Heart", 6.0f);
        EXPECT_TRUE(std::isnan(prefs.getFloat("Broken")));
        ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    }
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_FALSE(reader.hasKey("Broken"));
    EXPECT_EQ(reader.getFloat("Heart"), 6.0f);
}

TEST_F(PrefsFileTest, FailedWriteKeepsChangesPendingForALaterRetry) {
    // The folder cannot be created: a plain file stands where it should be.
    writeBytes(dir / "blocker", "x");
    const fs::path target = dir / "blocker" / "prefs.json";
    Prefs prefs(target);
    prefs.load();
    prefs.setInt("TumboCoins", 1);
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(prefs.dirty());
    // The message names the full path, so a reader of the log can tell which store failed.
    EXPECT_NE(prefs.lastError().find(target.string()), std::string::npos) << prefs.lastError();

    fs::remove(dir / "blocker");
    // No value was set again: the failed change was still pending, and the same call now creates
    // the folder and writes it. Success also clears the old error text.
    EXPECT_TRUE(prefs.flush()) << prefs.lastError();
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.lastError(), "");
    Prefs reader(target);
    ASSERT_EQ(reader.load(), "");
    EXPECT_EQ(reader.getInt("TumboCoins"), 1);
}

// The hook after a write (the browser build copies the files to lasting
// storage there) runs once per write that reached the disk: a save, a damaged
// file set aside; never for a failed save, an unchanged store or one in memory.
TEST_F(PrefsFileTest, AfterWriteHookRunsOncePerWriteThatReachedTheDisk) {
    int writes = 0;
    Prefs::setAfterWrite([&] { ++writes; });
    // The hook is shared by all stores and refers to the local counter, so it must be removed even
    // when an assertion ends the test early. The stores below are declared later and so destroyed
    // first, while hook and counter still exist.
    struct Reset {
        ~Reset() { Prefs::setAfterWrite(nullptr); }
    } reset;

    Prefs memory;
    memory.setInt("TumboCoins", 1);
    EXPECT_TRUE(memory.flush());
    EXPECT_EQ(writes, 0) << "a store in memory writes nothing";

    Prefs prefs(file);
    ASSERT_EQ(prefs.load(), "");
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(writes, 0) << "nothing changed, nothing written";
    prefs.setInt("TumboCoins", 2);
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(writes, 1);
    // Erasing at once is a write of its own, although no flush() is called.
    EXPECT_TRUE(prefs.eraseAllNow());
    EXPECT_EQ(writes, 2);

    writeBytes(dir / "blocker", "x");
    Prefs blocked(dir / "blocker" / "prefs.json");
    blocked.load();
    blocked.setInt("TumboCoins", 3);
    EXPECT_FALSE(blocked.flush());
    EXPECT_EQ(writes, 2) << "a failed save changed nothing on disk";

    writeBytes(file, "{ damaged");
    Prefs damaged(file);
    EXPECT_NE(damaged.load(), "");
    EXPECT_EQ(writes, 3) << "setting the damaged file aside is a write";
}

TEST_F(PrefsFileTest, FailedWriteLeavesTheExistingFileIntact) {
    // The temporary file cannot be created beside it (its name would be too long).
    const std::string name(250, 'p');
    writeBytes(dir / name, ValidPrefs);
    Prefs prefs(dir / name);
    ASSERT_EQ(prefs.load(), "");
    prefs.setInt("TumboCoins", 1);
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(prefs.dirty());
    EXPECT_FALSE(prefs.lastError().empty());
    // The new contents go to a temporary file first, so a failure there never touches the old one.
    EXPECT_EQ(readBytes(dir / name), ValidPrefs);
    EXPECT_EQ(entries(), std::vector<std::string>{name}) << "no temporary file may be left behind";
}

TEST_F(PrefsFileTest, FailedRenameRemovesTheTempFile) {
    Prefs prefs(file);
    // Loaded before the folder appears. Otherwise load() would refuse the path as not a regular
    // file, and the rename under test would not be reached.
    ASSERT_EQ(prefs.load(), "");
    // A non-empty folder appears where the file goes: the rename over it fails.
    fs::create_directories(file / "inside");
    prefs.setInt("TumboCoins", 1);
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(prefs.dirty());
    EXPECT_NE(prefs.lastError().find("rename"), std::string::npos) << prefs.lastError();
    // By the time the rename fails the temporary file has been written, so the failing save has to
    // remove it itself.
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(fs::exists(file / "inside"));
}

// One damaged file and how to recognise its report. The bytes are a std::string, not a char
// pointer, because one case contains a zero byte.
struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the message that says what is wrong
};

class PrefsDamagedTest : public PrefsFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamagedTest, FileIsSetAsideReportedAndStoreStaysUsable) {
    const DamagedCase& c = GetParam();
    writeBytes(file, c.bytes);

    Prefs prefs(file);
    std::string message = prefs.load();
    // The message has to name the file and the particular fault, so that one general text for all
    // damage would not pass.
    EXPECT_NE(message.find("prefs file " + file.string() + " is damaged"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_FALSE(prefs.hasKey("TumboCoins"));
    EXPECT_FALSE(prefs.hasKey("Heart"));

    std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 1u);
    // Only the start of the name is fixed; the rest is chosen when the file is moved. The message
    // must give the complete path, so that the old data can be found.
    EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u) << names[0];
    EXPECT_NE(message.find("kept as " + (dir / names[0]).string()), std::string::npos) << message;
    EXPECT_EQ(readBytes(dir / names[0]), c.bytes);

    // With the damaged file out of the way the path is free, so saving works as for a new store.
    // The copy set aside must keep its bytes through that save.
    prefs.setInt("TumboCoins", 9);
    ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_EQ(reader.getInt("TumboCoins"), 9);
    EXPECT_EQ(readBytes(dir / names[0]), c.bytes);
}

// Puts a body behind a correct header, so that the fault lies in the body alone. The body
// "ints":{} gives {"format":"tumbo-prefs","version":1,"ints":{}}.
std::string prefsWith(const std::string& body) { return R"({"format":"tumbo-prefs","version":1,)" + body + "}"; }

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamagedTest,
    ::testing::Values(
        DamagedCase{"GarbageBytes", std::string("\x00\xff\x13garbage", 10), "not valid JSON"},
        DamagedCase{"EmptyFile", "", "empty"},
        DamagedCase{"TruncatedJson", ValidPrefs.substr(0, ValidPrefs.size() / 2), "not valid JSON"},
        DamagedCase{"TopLevelArray", "[1,2]", "not an object"},
        DamagedCase{"WrongFormatTag", R"({"format":"other-game","version":1,"ints":{},"reals":{}})", "\"format\""},
        DamagedCase{"MissingFormat", R"({"version":1,"ints":{},"reals":{}})", "\"format\" is missing"},
        DamagedCase{"WrongVersion", R"({"format":"tumbo-prefs","version":2,"ints":{},"reals":{}})", "\"version\""},
        DamagedCase{"UnknownTopLevelKey", prefsWith(R"("ints":{},"extra":0)"), "unknown key \"extra\""},
        DamagedCase{"IntsNotAnObject", prefsWith(R"("ints":[3000])"), "\"ints\" is not an object"},
        DamagedCase{"NaNLiteral", prefsWith(R"("reals":{"Heart":NaN})"), "not valid JSON"},
        DamagedCase{"OverflowingReal", prefsWith(R"("reals":{"Heart":1e999})"), "not valid JSON"},
        DamagedCase{"DeeplyNestedVersion",
                    R"({"format":"tumbo-prefs","version":)" + std::string(60000, '[') + std::string(60000, ']') + "}",
                    "nested deeper than"},
        DamagedCase{"DeeplyNestedObjects",
                    prefsWith(R"("ints":)" +
                              [] {
                                  std::string s;
                                  for (int i = 0; i < 60000; ++i) s += R"({"a":)";
                                  return s + "1" + std::string(60000, '}');
                              }()),
                    "nested deeper than"},
        DamagedCase{"SectionsOfTheWrongShape", prefsWith(R"("ints":{"TumboCoins":3000},"reals":[6.0])"),
                    "\"reals\" is not an object"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A value another version might write (a string, a real where an int goes, a
// number past the type's range) costs only its own key: the other keys stay,
// the file as it was is kept aside, and the store is saved again without it.
struct BadValueCase {
    const char* name;
    std::string ints, reals;  // entries added to the good ones, each with a leading comma
    const char* badKey;
    const char* reason;
};

class PrefsBadValueTest : public PrefsFileTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(PrefsBadValueTest, OnlyTheBadKeyIsResetAndNamed) {
    const BadValueCase& c = GetParam();
    const std::string bytes = prefsWith(R"("ints":{"Bombs":2,"TumboCoins":3000)" + c.ints +
                                        R"(},"reals":{"TimePassed":12.5)" + c.reals + "}");
    writeBytes(file, bytes);

    Prefs prefs(file);
    std::string message = prefs.load();
    EXPECT_NE(message.find("prefs file " + file.string() + " is partly damaged"), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("\"") + c.badKey), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("the other 3 keys are kept"), std::string::npos) << message;
    EXPECT_EQ(prefs.getInt("Bombs"), 2);
    EXPECT_EQ(prefs.getInt("TumboCoins"), 3000);
    EXPECT_EQ(prefs.getFloat("TimePassed"), 12.5f);
    EXPECT_FALSE(prefs.hasKey(c.badKey));
    EXPECT_EQ(prefs.getInt(c.badKey, 7), 7);
    EXPECT_EQ(prefs.getFloat(c.badKey, 7), 7);

    // The file as it was is kept aside, and the store without the bad key is
    // saved over it at once: the next start finds nothing wrong.
    std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "prefs.json");
    EXPECT_EQ(names[1].rfind("prefs.json.damaged-", 0), 0u) << names[1];
    EXPECT_NE(message.find("kept as " + (dir / names[1]).string()), std::string::npos) << message;
    EXPECT_EQ(readBytes(dir / names[1]), bytes);
    EXPECT_FALSE(prefs.dirty());
    Prefs next(file);
    EXPECT_EQ(next.load(), "");
    EXPECT_EQ(next.getInt("Bombs"), 2);
    EXPECT_EQ(next.getInt("TumboCoins"), 3000);
    EXPECT_EQ(next.getFloat("TimePassed"), 12.5f);
    EXPECT_FALSE(next.hasKey(c.badKey));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsBadValueTest,
    ::testing::Values(
        BadValueCase{"StringValue", R"(,"Skips":"3")", "", "Skips", "is not an integer"},
        BadValueCase{"RealInInts", R"(,"Skips":3.5)", "", "Skips", "is not an integer"},
        BadValueCase{"BooleanInInts", R"(,"Skips":true)", "", "Skips", "is not an integer"},
        BadValueCase{"NullInInts", R"(,"Skips":null)", "", "Skips", "is not an integer"},
        BadValueCase{"ObjectInInts", R"(,"Skips":{"n":3})", "", "Skips", "is not an integer"},
        BadValueCase{"IntJustAboveRange", R"(,"Skips":2147483648)", "", "Skips", "out of the 32-bit range"},
        BadValueCase{"IntJustBelowRange", R"(,"Skips":-2147483649)", "", "Skips", "out of the 32-bit range"},
        BadValueCase{"HugeInt", R"(,"Skips":99999999999999999999999)", "", "Skips", "\"Skips\""},
        BadValueCase{"StringReal", "", R"(,"Heart":"6.0")", "Heart", "is not a number"},
        BadValueCase{"ArrayReal", "", R"(,"Heart":[6.0])", "Heart", "is not a number"},
        BadValueCase{"RealBeyondFloat", "", R"(,"Heart":1e300)", "Heart", "out of the float range"},
        BadValueCase{"KeyInBothSections", R"(,"Heart":1)", R"(,"Heart":6.0)", "Heart", "both an int and a real"},
        BadValueCase{"BracketsInsideAStringAreNotNesting", R"(,")" + std::string(100, '[') + R"(\"":"x")", "", "[[[[[",
                     "is not an integer"}),
    [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

// Every bad key is named, up to a readable number of them.
TEST_F(PrefsFileTest, EachBadKeyIsNamedAndTheRestCounted) {
    std::string ints = R"("TumboCoins":3000)";
    for (int i = 1; i <= 7; ++i) ints += ",\"Bad" + std::to_string(i) + "\":\"x\"";
    writeBytes(file, prefsWith("\"ints\":{" + ints + "},\"reals\":{\"Heart\":\"six\"}"));
    Prefs prefs(file);
    std::string message = prefs.load();
    for (const char* named : {"int \"Bad1\"", "int \"Bad2\"", "int \"Bad3\"", "int \"Bad4\"", "int \"Bad5\""})
        EXPECT_NE(message.find(named), std::string::npos) << named << "\n" << message;
    EXPECT_NE(message.find("and 3 more"), std::string::npos) << message;
    EXPECT_NE(message.find("the other 1 key is kept"), std::string::npos) << message;
    EXPECT_EQ(prefs.getInt("TumboCoins"), 3000);
}

// Where no copy of the partly damaged file can be kept, nothing is written
// over it; the good keys still play.
TEST_F(PrefsFileTest, PartlyDamagedFileThatCannotBeCopiedAsideIsNeverWrittenOver) {
    const std::string bytes = prefsWith(R"("ints":{"TumboCoins":3000,"Bombs":"2"})");
    writeBytes(file, bytes);
    actAsUnprivilegedUser();
    setFolderWritable(false);
    {
        Prefs prefs(file);
        std::string message = prefs.load();
        EXPECT_NE(message.find("is partly damaged (int \"Bombs\" is not an integer)"), std::string::npos) << message;
        EXPECT_NE(message.find("will not be written over"), std::string::npos) << message;
        EXPECT_EQ(prefs.getInt("TumboCoins"), 3000);
        prefs.setInt("TumboCoins", 1);
        EXPECT_FALSE(prefs.flush());
    }
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"});
}

// Both files are set aside in quick succession by one process, so the names must differ even then,
// or the second would replace the first. The contents are sorted because the order of the names is
// not part of the check.
TEST_F(PrefsFileTest, SecondDamagedFileGetsItsOwnAsideName) {
    writeBytes(file, "first");
    Prefs(file).load();
    writeBytes(file, "second");
    Prefs(file).load();

    std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> contents = {readBytes(dir / names[0]), readBytes(dir / names[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// Something other than a regular file at the store's path is never moved,
// read or written: the store runs on defaults and saves nothing.
struct RefusedCase {
    const char* name;
    // Creates the object at the given path. It is a plain function pointer, so the lambdas in the
    // list below cannot capture anything.
    void (*make)(const fs::path& at);
    const char* kind;
};

// Makes the test output show the case's name; without it GoogleTest would print the raw bytes of
// the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class PrefsRefusedTest : public PrefsFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PrefsRefusedTest, IsLeftAloneAndNothingIsSaved) {
    const RefusedCase& c = GetParam();
    c.make(file);
    // Taken after the object is made, since the symlink case also puts its target in the folder.
    const std::vector<std::string> before = entries();
    {
        Prefs prefs(file);
        std::string message = prefs.load();
        EXPECT_NE(message.find("prefs file " + file.string() + " is not a regular file (" + c.kind + ")"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("not saving"), std::string::npos) << message;
        EXPECT_FALSE(prefs.hasKey("TumboCoins"));
        // Play can go on with values in memory, even though none of them will be kept.
        prefs.setInt("TumboCoins", 1);
        EXPECT_EQ(prefs.getInt("TumboCoins"), 1);
        EXPECT_FALSE(prefs.flush());
        EXPECT_NE(prefs.saveNotice(), "");
        // Two ticks far apart would trigger a delayed save in a normal store. With the flush, the
        // erase and the destructor at the end of the scope, each way of saving gets its chance to
        // disturb the path.
        prefs.tick(0);
        prefs.tick(1000);
        EXPECT_FALSE(prefs.eraseAllNow());
    }
    EXPECT_EQ(entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsRefusedTest,
    ::testing::Values(RefusedCase{"Folder",
                                  [](const fs::path& at) {
                                      // The folder has contents, so it could not simply be
                                      // replaced by a rename.
                                      fs::create_directories(at / "inside");
                                      std::ofstream(at / "inside" / "keep.txt") << "keep";
                                  },
                                  "it is a folder"},
                      RefusedCase{"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
                                  "it is a FIFO"},
                      RefusedCase{"Socket",
                                  [](const fs::path& at) {
                                      // Binding creates the socket's entry in the folder, and
                                      // closing the descriptor leaves that entry in place, which
                                      // is all this case needs.
                                      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                      ASSERT_GE(fd, 0);
                                      sockaddr_un addr{};
                                      addr.sun_family = AF_UNIX;
                                      // strcpy does not check the size, so the path must fit
                                      // first. The strict comparison leaves room for the
                                      // terminating zero.
                                      ASSERT_LT(at.string().size(), sizeof addr.sun_path);
                                      std::strcpy(addr.sun_path, at.c_str());
                                      EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                                      ::close(fd);
                                  },
                                  "it is a socket"},
                      RefusedCase{"SymlinkToAFolder",
                                  [](const fs::path& at) {
                                      // The link's target is relative, so it is found beside the
                                      // link. What counts is the thing the link leads to, which is
                                      // why the expected kind is a folder and not a symlink.
                                      fs::create_directories(at.parent_path() / "home");
                                      fs::create_directory_symlink("home", at);
                                  },
                                  "it is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A rename onto the link's own path would replace the link with a regular file and leave the real
// one outdated. The store must therefore find the target first and write its temporary file beside
// that.
TEST_F(PrefsFileTest, SymlinkIsFollowedAndTheFileItNamesIsReplaced) {
    fs::create_directories(dir / "real");
    writeBytes(dir / "real" / "prefs.json", ValidPrefs);
    fs::create_symlink(fs::path("real") / "prefs.json", file);
    {
        Prefs prefs(file);
        ASSERT_EQ(prefs.load(), "");
        EXPECT_EQ(prefs.getInt("TumboCoins"), 3000);
        prefs.setInt("TumboCoins", 5);
        ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(entries(), (std::vector<std::string>{"prefs.json", "real"}));
    std::vector<std::string> inner;
    for (const auto& e : fs::directory_iterator(dir / "real")) inner.push_back(e.path().filename().string());
    EXPECT_EQ(inner, std::vector<std::string>{"prefs.json"});
    Prefs reader(dir / "real" / "prefs.json");
    ASSERT_EQ(reader.load(), "");
    EXPECT_EQ(reader.getInt("TumboCoins"), 5);
}

// Neither the target nor its folder exists yet. Loading treats this like a missing file, and the
// save creates both while the link stays.
TEST_F(PrefsFileTest, DanglingSymlinkGetsTheFileItNames) {
    fs::create_symlink(fs::path("real") / "prefs.json", file);
    {
        Prefs prefs(file);
        ASSERT_EQ(prefs.load(), "");
        prefs.setInt("TumboCoins", 5);
        ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    }
    EXPECT_TRUE(fs::is_symlink(file));
    Prefs reader(dir / "real" / "prefs.json");
    ASSERT_EQ(reader.load(), "");
    EXPECT_EQ(reader.getInt("TumboCoins"), 5);
}

// The damaged file is renamed in its own folder, not beside the link, and the link keeps its name.
// The next save then fills the same target again.
TEST_F(PrefsFileTest, DamagedFileBehindASymlinkIsSetAsideBesideIt) {
    fs::create_directories(dir / "real");
    writeBytes(dir / "real" / "prefs.json", "garbage");
    fs::create_symlink(fs::path("real") / "prefs.json", file);
    Prefs prefs(file);
    std::string message = prefs.load();
    EXPECT_NE(message.find("is damaged"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_symlink(file));
    prefs.setInt("TumboCoins", 5);
    ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    std::vector<std::string> inner;
    for (const auto& e : fs::directory_iterator(dir / "real")) inner.push_back(e.path().filename().string());
    std::sort(inner.begin(), inner.end());
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0], "prefs.json");
    EXPECT_EQ(inner[1].rfind("prefs.json.damaged-", 0), 0u) << inner[1];
    EXPECT_EQ(readBytes(dir / "real" / inner[1]), "garbage");
}

TEST_F(PrefsFileTest, FailingSavesAreReportedOnceShownRetriedAndClearedOnSuccess) {
    writeBytes(file, ValidPrefs);
    actAsUnprivilegedUser();
    Prefs prefs(file);
    std::vector<std::string> reports;
    prefs.setReporter([&](const std::string& m) { reports.push_back(m); });
    ASSERT_EQ(prefs.load(), "");
    EXPECT_EQ(prefs.saveNotice(), "");

    setFolderWritable(false);
    prefs.setInt("TumboCoins", 1);
    double now = 100;
    for (int i = 0; i < 10; ++i, now += 0.3) prefs.tick(now);
    ASSERT_EQ(reports.size(), 1u) << "reported once, not once per attempt";
    EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(std::strerror(EACCES)), std::string::npos) << reports[0];
    EXPECT_EQ(prefs.saveNotice(), "Progress can't be saved: folder read-only");
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(readBytes(file), ValidPrefs) << "the last good file stays";
    EXPECT_EQ(entries(), std::vector<std::string>{"prefs.json"});

    // The retries go on by themselves: no new change is needed.
    setFolderWritable(true);
    prefs.tick(now);
    prefs.tick(now + 0.3);
    EXPECT_FALSE(prefs.dirty()) << prefs.lastError();
    EXPECT_EQ(prefs.saveNotice(), "");
    EXPECT_EQ(reports.size(), 1u);
    {
        Prefs reader(file);
        ASSERT_EQ(reader.load(), "");
        EXPECT_EQ(reader.getInt("TumboCoins"), 1);
    }

    // A failure after a success is news again.
    setFolderWritable(false);
    prefs.setInt("TumboCoins", 2);
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_NE(prefs.saveNotice(), "");
    setFolderWritable(true);
}

// In the browser the file saves into the page's memory and is then copied to
// IndexedDB: when that copy fails the player is told the same way, and a
// failing save of the file itself is the one named while both fail.
TEST_F(PrefsFileTest, CopyThatFailsShowsInTheNoticeUntilItIsWrittenAgain) {
    writeBytes(file, ValidPrefs);
    actAsUnprivilegedUser();
    Prefs prefs(file);
    prefs.setReporter([](const std::string&) {});
    ASSERT_EQ(prefs.load(), "");

    prefs.setCopyProblem("storage full");
    EXPECT_EQ(prefs.saveNotice(), "Progress can't be saved: storage full");
    setFolderWritable(false);
    prefs.setInt("TumboCoins", 1);
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(prefs.saveNotice(), "Progress can't be saved: folder read-only");
    setFolderWritable(true);
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.saveNotice(), "Progress can't be saved: storage full") << "the copy still fails";
    prefs.setCopyProblem("");
    EXPECT_EQ(prefs.saveNotice(), "");
}

// Several system errors share one wording, as the player can do the same about them. A read-only
// disk is kept apart from a read-only folder.
TEST(PrefsSaveProblem, NamesTheReasonInThePlayersWords) {
    const std::vector<std::pair<int, std::string>> cases = {{ENOSPC, "disk full"},
                                                            {EDQUOT, "disk full"},
                                                            {EACCES, "folder read-only"},
                                                            {EPERM, "folder read-only"},
                                                            {EROFS, "disk read-only"}};
    for (const auto& [err, reason] : cases) EXPECT_EQ(Prefs::saveProblemFor(err), reason) << err;
}

TEST_F(PrefsFileTest, StaleTempFilesAreRemovedAtLoad) {
    // Yields a process id that belonged to a real process which has ended. The wait is needed
    // because an ended child keeps its id until its parent has collected it.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), self = std::to_string(::getpid());

    // Leftovers count as stale when their process has ended, whatever their counter. A name with
    // this process's own id goes too, since it has no save under way while loading.
    const std::vector<std::string> stale = {"prefs.json.tmp-" + dead + "-1", "prefs.json.tmp-" + dead + "-22",
                                            "prefs.json.tmp-" + self + "-7"};
    // Near misses that must survive: a running process, another store's file, a longer base name,
    // a missing counter, an extra ending, and an id that is not a number or is empty. A loose
    // match on ".tmp-" would delete some of them.
    std::vector<std::string> kept = {
        "prefs.json",
        "prefs.json.tmp-1-3",  // process 1 is running
        "other.json.tmp-" + dead + "-1",
        "xprefs.json.tmp-" + dead + "-1",
        "prefs.json.tmp-" + dead,
        "prefs.json.tmp-" + dead + "-1.bak",
        "prefs.json.tmp-x-1",
        "prefs.json.tmp--1",
    };
    writeBytes(file, ValidPrefs);
    for (const auto& n : stale) writeBytes(dir / n, "{");
    for (const auto& n : kept)
        if (n != "prefs.json") writeBytes(dir / n, "{");
    // The name fits the pattern exactly, so only the check for a regular file keeps this one.
    fs::create_directory(dir / ("prefs.json.tmp-" + dead + "-9"));  // not a file of ours
    kept.push_back("prefs.json.tmp-" + dead + "-9");
    std::sort(kept.begin(), kept.end());

    Prefs prefs(file);
    ASSERT_EQ(prefs.load(), "");
    EXPECT_EQ(prefs.getInt("TumboCoins"), 3000);
    EXPECT_EQ(entries(), kept);
}

TEST_F(PrefsFileTest, EraseAllNowWritesTheEmptyStoreAtOnce) {
    writeBytes(file, ValidPrefs);
    Prefs prefs(file);
    ASSERT_EQ(prefs.load(), "");
    // Erases and saves in one call. The second store below reads the result while the first is
    // still alive, so its destructor cannot have done the work.
    ASSERT_TRUE(prefs.eraseAllNow()) << prefs.lastError();
    EXPECT_FALSE(prefs.dirty());
    EXPECT_FALSE(prefs.hasKey("TumboCoins"));
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_FALSE(reader.hasKey("TumboCoins"));
    EXPECT_FALSE(reader.hasKey("Heart"));
}

TEST_F(PrefsFileTest, EraseAllNowThatCannotBeWrittenKeepsTryingAndErasesInMemory) {
    writeBytes(file, ValidPrefs);
    actAsUnprivilegedUser();
    Prefs prefs(file);
    prefs.setReporter([](const std::string&) {});
    ASSERT_EQ(prefs.load(), "");
    setFolderWritable(false);
    EXPECT_FALSE(prefs.eraseAllNow());
    EXPECT_FALSE(prefs.hasKey("TumboCoins"));
    EXPECT_EQ(readBytes(file), ValidPrefs);
    setFolderWritable(true);
    prefs.tick(0);
    prefs.tick(0.3);
    EXPECT_FALSE(prefs.dirty()) << prefs.lastError();
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_FALSE(reader.hasKey("TumboCoins"));
}

TEST_F(PrefsFileTest, SavedFileKeepsItsLayout) {
    {
        Prefs prefs(file);
        prefs.load();
        prefs.setInt("TumboCoins", 3000);
        // Set after TumboCoins but expected before it in the file, with its quotes escaped.
        prefs.setInt("A \"quoted\" key", -1);
        prefs.setFloat("Heart", 6.5f);
        ASSERT_TRUE(prefs.flush()) << prefs.lastError();
    }
    EXPECT_EQ(readBytes(file), R"({
  "format": "tumbo-prefs",
  "version": 1,
  "ints": {
    "A \"quoted\" key": -1,
    "TumboCoins": 3000
  },
  "reals": {
    "Heart": 6.5
  }
}
)");
    // Keys come out in key order whatever order they went in.
    {
        Prefs many(dir / "many.json");
        many.load();
        // Starting the numbers at 100 keeps them all three digits long, so text order equals
        // number order. With plain numbers Key10 would come before Key2. They are added from the
        // highest down, so insertion order would fail the check.
        for (int i = 19; i >= 0; --i) many.setInt("Key" + std::to_string(100 + i), i);
        ASSERT_TRUE(many.flush());
    }
    const std::string text = readBytes(dir / "many.json");
    for (int i = 0; i < 19; ++i)
        EXPECT_LT(text.find("\"Key" + std::to_string(100 + i) + "\""),
                  text.find("\"Key" + std::to_string(101 + i) + "\""))
            << i;
    Prefs empty(dir / "empty.json");
    empty.load();
    // Counts as a change even though there was nothing to delete; otherwise the flush would have
    // nothing to write and no file would appear. Both empty sections are still written.
    empty.deleteAll();
    ASSERT_TRUE(empty.flush());
    EXPECT_EQ(readBytes(dir / "empty.json"),
              "{\n  \"format\": \"tumbo-prefs\",\n  \"version\": 1,\n  \"ints\": {},\n  \"reals\": {}\n}\n");
}

// Ways the damaged file can fail to move aside; the store must then never write.
enum class Unmovable { NameTooLong, ReadOnlyFolder };

class PrefsUnmovableTest : public PrefsFileTest, public ::testing::WithParamInterface<Unmovable> {};

TEST_P(PrefsUnmovableTest, DamagedFileIsNeverWrittenOver) {
    fs::path target = file;
    if (GetParam() == Unmovable::NameTooLong) {
        // Short enough to write beside, too long once ".damaged-..." is added.
        target = dir / std::string(235, 'p');
    }
    // Cut off right after the colon, so it is not valid JSON, although the player's key is still
    // readable in it.
    const std::string damaged = R"({"format":"tumbo-prefs","version":1,"ints":{"TumboCoins":)";
    writeBytes(target, damaged);
    // The file has to exist before the folder is locked, and the user must change first, because
    // root would ignore the lock.
    if (GetParam() == Unmovable::ReadOnlyFolder) {
        actAsUnprivilegedUser();
        setFolderWritable(false);
    }
    {
        Prefs prefs(target);
        std::string message = prefs.load();
        EXPECT_NE(message.find(target.string() + " is damaged"), std::string::npos) << message;
        EXPECT_NE(message.find("could not be moved aside"), std::string::npos) << message;
        EXPECT_NE(message.find("will not be written over"), std::string::npos) << message;

        // The values work in memory as usual; only saving is refused, with an error that names the
        // file.
        prefs.setInt("TumboCoins", 1);
        EXPECT_EQ(prefs.getInt("TumboCoins"), 1);
        EXPECT_FALSE(prefs.flush());
        EXPECT_NE(prefs.lastError().find(target.string()), std::string::npos) << prefs.lastError();
        // After the explicit flush come the delayed save, a deletion and, at the end of the scope,
        // the destructor. None of them may replace the damaged file, which is the only copy of the
        // player's data.
        prefs.tick(0);
        prefs.tick(1000);
        prefs.deleteAll();
    }
    EXPECT_EQ(readBytes(target), damaged);
    // The attempts must not leave temporary files or a partly moved copy behind either.
    EXPECT_EQ(entries(), std::vector<std::string>{target.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Ways, PrefsUnmovableTest, ::testing::Values(Unmovable::NameTooLong, Unmovable::ReadOnlyFolder),
                         [](const ::testing::TestParamInfo<Unmovable>& info) {
                             // Gives each way a readable name in the test list instead of its
                             // index.
                             return info.param == Unmovable::NameTooLong ? std::string("NameTooLong")
                                                                         : std::string("ReadOnlyFolder");
                         });

}  // namespace

// The player's name and the score server's id and token are texts: they
// round-trip, an older file without texts still loads whole, and a text that
// is unusable costs only its own key, as a bad number does.
TEST_F(PrefsFileTest, TextsRoundTripAndABadTextCostsOnlyItsKey) {
    {
        Prefs writer(file);
        ASSERT_EQ(writer.load(), "");
        writer.setInt("TumboCoins", 3000);
        writer.setText("ShareName", "Ann \"Ace\" 2");
        ASSERT_TRUE(writer.flush()) << writer.lastError();
    }
    Prefs reader(file);
    ASSERT_EQ(reader.load(), "");
    EXPECT_EQ(reader.getText("ShareName"), "Ann \"Ace\" 2");
    EXPECT_EQ(reader.getInt("ShareName", 5), 5);
    EXPECT_EQ(reader.getText("TumboCoins", "none"), "none");

    writeBytes(file, R"({"format":"tumbo-prefs","version":1,"ints":{"TumboCoins":250},"reals":{}})");
    Prefs old(file);
    EXPECT_EQ(old.load(), "");
    EXPECT_EQ(old.getInt("TumboCoins"), 250);
    EXPECT_EQ(old.getText("ShareName"), "");

    const struct {
        std::string texts;
        const char* reason;
    } bad[] = {{R"("ShareName":7)", "text \"ShareName\" is not a string"},
               {R"("ShareName":")" + std::string(300, 'a') + "\"", "longer than 256 bytes"},
               {R"("TumboCoins":"x")", "key \"TumboCoins\" is both a text and a number"}};
    for (const auto& c : bad) {
        writeBytes(file, prefsWith(R"("ints":{"TumboCoins":250},"reals":{},"texts":{"SharePlayer":"0123abcd",)" +
                                   c.texts + "}"));
        Prefs damaged(file);
        const std::string message = damaged.load();
        EXPECT_NE(message.find("partly damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(damaged.getText("SharePlayer"), "0123abcd") << c.reason;
        EXPECT_FALSE(damaged.hasKey("ShareName")) << c.reason;
    }
    writeBytes(file, prefsWith(R"("ints":{"TumboCoins":250},"texts":["Ann"])"));
    Prefs whole(file);
    EXPECT_NE(whole.load().find("\"texts\" is not an object"), std::string::npos);
}
