// The daily run's day, start state and data hash, and the hash function under them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DailyRun.h"
#include "platform/Prefs.h"
#include "platform/Sha256.h"
#include "tests/unit/TempFolder.h"

TEST(Sha256, KnownDigests) {
    const struct {
        std::string in, hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sha256::hexOf(c.in), c.hex) << c.in.substr(0, 20);
    // Added in pieces, the same digest.
    Sha256 h;
    h.add("ab");
    h.add("c");
    EXPECT_EQ(h.hex(), cases[1].hex);
}

TEST(DailyRun, DaysAreUtcDates) {
    const struct {
        int day;
        const char* text;
    } cases[] = {{0, "1970-01-01"}, {-1, "1969-12-31"}, {11016, "2000-02-29"}, {20822, "2027-01-04"}};
    for (const auto& c : cases) {
        EXPECT_EQ(daily::dateText(c.day), c.text);
        int back = 0;
        ASSERT_TRUE(daily::parseDay(c.text, back)) << c.text;
        EXPECT_EQ(back, c.day);
    }
    int day = 0;
    EXPECT_FALSE(daily::parseDay("2027-13-01", day));
    EXPECT_FALSE(daily::parseDay("today", day));
    // Neighbouring days play unrelated rounds.
    EXPECT_NE(daily::seedFor(20822), daily::seedFor(20823));
    EXPECT_NE(daily::seedFor(20822), daily::seedFor(20821));
}

// Whatever the player's progress, the daily round starts from the same store;
// only the looks, the sound switches and the settings come along.
TEST(DailyRun, StartStateKeepsOnlyLooksAndSettings) {
    Prefs player, store;
    player.setInt("TumboCoins", 3000);
    player.setInt("Bombs", 5);
    player.setInt("SpaceShipEquipped", 2);
    player.setInt("ShieldUnlocked", 1);
    player.setInt("RainbowUse", 1);
    player.setInt("CurrentSkin", 3);
    player.setInt("Sound", 1);
    player.setInt("ReducedMotion", 1);
    player.setInt("SoundCuesSeen", 1);
    player.setInt("TutorialCheck", 0);
    player.setInt("GameSpeed", 2);
    player.setInt("LeftHand", 1);
    player.setInt("TextSize", 1);
    store.setInt("TumboCoins", 40);
    daily::writeStartState(store, &player);
    EXPECT_EQ(store.getInt("TutorialCheck"), 1);
    EXPECT_EQ(store.getInt("CurrentSkin"), 3);
    EXPECT_EQ(store.getInt("Sound"), 1);
    // The comfort settings change only how the round looks.
    EXPECT_EQ(store.getInt("ReducedMotion"), 1);
    EXPECT_EQ(store.getInt("SoundCuesSeen"), 1);
    // The speed and the hand are written into the recording.
    EXPECT_EQ(store.getInt("GameSpeed"), 2);
    EXPECT_EQ(store.getInt("LeftHand"), 1);
    EXPECT_EQ(store.getInt("TextSize"), 1);
    for (const char* key : {"TumboCoins", "Bombs", "SpaceShipEquipped", "ShieldUnlocked", "RainbowUse", "Music"})
        EXPECT_FALSE(store.hasKey(key)) << key;
    daily::writeStartState(store, nullptr);
    EXPECT_FALSE(store.hasKey("CurrentSkin"));
    EXPECT_EQ(store.getInt("TutorialCheck"), 1);
}

// The page carries the data files written compactly: the same values give the
// same hash, and any changed value or added file another.
TEST(DailyRun, DataHashFollowsValuesNotLayout) {
    namespace fs = std::filesystem;
    TempFolder folder("datahash");
    const DataRoots source = findDataRoots(nullptr);
    auto copyTo = [&](const std::string& name) {
        DataRoots r{folder.path() / name, source.pictures};
        fs::copy(source.data, r.data, fs::copy_options::recursive);
        return r;
    };
    const std::string original = dataHash(source);
    EXPECT_EQ(original.size(), 64u);

    DataRoots packed = copyTo("packed");
    for (const auto& e : fs::recursive_directory_iterator(packed.data))
        if (e.path().extension() == ".json")
            test_files::writeBytes(e.path(), nlohmann::json::parse(test_files::readBytes(e.path())).dump() + "\n");
    EXPECT_EQ(dataHash(packed), original);

    DataRoots changed = copyTo("changed");
    const fs::path sounds = changed.data / "sounds.json";
    std::string text = test_files::readBytes(sounds);
    auto j = nlohmann::json::parse(text);
    j["sounds"]["Thump"]["loudness"] = -8;
    test_files::writeBytes(sounds, j.dump(2));
    EXPECT_NE(dataHash(changed), original);

    DataRoots added = copyTo("added");
    test_files::writeBytes(added.data / "scenes" / "extra.json", "{}");
    EXPECT_NE(dataHash(added), original);
}

TEST(DailyRun, SharedNames) {
    for (const char* ok : {"Ann", "Tumbo Fan 2027", "abcdefghijklmnop", "a b"})
        EXPECT_EQ(daily::nameProblem(ok), "") << ok;
    const struct {
        const char* name;
        const char* problem;
    } bad[] = {{"Al", "3 to 16"},
               {"abcdefghijklmnopq", "3 to 16"},
               {"   ", "more than spaces"},
               {"Zoë", "only letters, digits and spaces"},
               {"a_b", "only letters, digits and spaces"},
               {"<b>x</b>", "only letters, digits and spaces"}};
    for (const auto& b : bad) EXPECT_NE(daily::nameProblem(b.name).find(b.problem), std::string::npos) << b.name;
}
