// The language tables under data/lang and the lookup the labels go through.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/FontFinder.h"
#include "platform/TextLayout.h"
#include "platform/Translations.h"

namespace fs = std::filesystem;

namespace {

const fs::path LangFolder = fs::path(TUMBO_SOURCE_ROOT) / "data" / "lang";

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Translations tableOf(const std::string& json) {
    Translations t;
    EXPECT_EQ(t.read(json, "test.json"), "");
    return t;
}

}  // namespace

// Every language holds exactly English's keys, each given a text with the
// same places and the same number of lines.
TEST(LanguageTables, EveryLanguageHasEveryEnglishKeyAndNoOther) {
    const nlohmann::json english = readJson(LangFolder / "en.json");
    ASSERT_TRUE(english.is_array()) << "data/lang/en.json: expected the list of English texts";
    std::set<std::string> keys;
    for (const auto& k : english) {
        ASSERT_TRUE(k.is_string());
        EXPECT_TRUE(keys.insert(k.get<std::string>()).second) << "en.json lists \"" << k << "\" twice";
    }
    for (const Language& l : languages()) {
        if (std::string(l.code) == "en") continue;
        const fs::path file = LangFolder / (std::string(l.code) + ".json");
        const nlohmann::json table = readJson(file);
        ASSERT_TRUE(table.is_object()) << file << " is not a JSON object";
        for (const std::string& k : keys)
            EXPECT_TRUE(table.contains(k)) << l.code << " has no entry for \"" << k << "\"";
        for (const auto& [key, value] : table.items()) {
            EXPECT_TRUE(keys.count(key)) << l.code << " has \"" << key << "\", which English no longer shows";
            ASSERT_TRUE(value.is_string()) << l.code << ": \"" << key << "\"";
            const std::string text = value.get<std::string>();
            EXPECT_FALSE(text.empty()) << l.code << ": \"" << key << "\" is empty";
            auto sorted = [](std::vector<std::string> v) {
                std::sort(v.begin(), v.end());
                return v;
            };
            EXPECT_EQ(sorted(Translations::places(text)), sorted(Translations::places(key)))
                << l.code << ": \"" << text << "\" does not keep the places of \"" << key << "\"";
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(key.begin(), key.end(), '\n'))
                << l.code << ": \"" << text << "\" has other lines than \"" << key << "\"";
        }
        Translations t;
        EXPECT_EQ(t.read(fileText(file), file.string()), "");
    }
}

TEST(LanguageTables, ShownTextsPutTheNumbersInTheirPlaces) {
    const Translations t = tableOf(R"json({
        "Best: {0}": "Rekord: {0}",
        "Share Tumbo. Come back {0} minutes later for {1} free coins.": "{1} Münzen in {0} Minuten",
        "Play!": "Los!",
        "x{0} (MAX)": "x{0} (МАКС)"})json");
    struct Case {
        const char* english;
        const char* shown;
    } cases[] = {
        {"Best: 70", "Rekord: 70"},
        {"Best: 0", "Rekord: 0"},
        {"Share Tumbo. Come back 20 minutes later for 3000 free coins.", "3000 Münzen in 20 Minuten"},
        {"Play!", "Los!"},
        {"x20 (MAX)", "x20 (МАКС)"},
        {"1250", "1250"},    // a number alone shows as it is
        {"Velko", "Velko"},  // a text with no entry shows as it is
        {"Best:", "Best:"},  // not the key without its number
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(t.shown(c.english), c.shown) << c.english;
    // No table: every text as written.
    EXPECT_EQ(Translations().shown("Best: 70"), "Best: 70");
}

TEST(LanguageTables, PlacesAreReadOnlyAsWrittenNumbers) {
    std::vector<std::string> numbers;
    EXPECT_EQ(Translations::keyOf("+ 150 Coins added, 12:30", &numbers), "+ {0} Coins added, {1}:{2}");
    EXPECT_EQ(numbers, (std::vector<std::string>{"150", "12", "30"}));
    EXPECT_EQ(Translations::fill("{1} of {0}, {2}, {x}, {", {"a", "b"}), "b of a, {2}, {x}, {");
    EXPECT_EQ(Translations::places("x{0} {12} {a} {}"), (std::vector<std::string>{"{0}", "{12}"}));
}

TEST(LanguageTables, ABrokenTableIsNamedAndShowsEnglish) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"[\"Play!\"]", "de.json: expected a JSON object of texts"},
        {"{\"Play!\": 3}", "de.json: \"Play!\" is not given a text"},
        {"{\"Play!\": \"Los!\"", "de.json: expected a JSON object of texts"},
    };
    for (const Case& c : cases) {
        Translations t;
        EXPECT_EQ(t.read(c.json, "de.json"), c.error) << c.json;
        EXPECT_EQ(t.shown("Play!"), "Play!") << c.json;
    }
}

TEST(LanguageTables, TheSystemsLanguageIsTheFirstTheGameSpeaks) {
    struct Case {
        std::vector<std::string> locales;
        int language;
    } cases[] = {
        {{}, 1},
        {{"de-AT"}, 5},
        {{"de_DE.UTF-8"}, 5},
        {{"pt-PT"}, 3},
        {{"pt_BR"}, 3},
        {{"in"}, 9},
        {{"id-ID"}, 9},
        {{"ja", "fr-CA", "en"}, 4},
        {{"en-GB", "ru"}, 1},
        {{"RU"}, 7},
        {{"tr"}, 8},
        {{"es-419"}, 2},
        {{"it"}, 6},
        {{"zh-Hans", "ko"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(languageForLocales(c.locales), c.language) << (c.locales.empty() ? "none" : c.locales[0]);
}

// The system's DejaVu draws every character of every language, in both styles.
TEST(LanguageTables, TheFontsDrawEveryCharacter) {
    ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true) << TTF_GetError();
    for (bool bold : {false, true}) {
        TTF_Font* font = TTF_OpenFont(findFont(bold).c_str(), 20);
        ASSERT_NE(font, nullptr) << findFont(bold) << ": " << TTF_GetError();
        for (const Language& l : languages()) {
            if (std::string(l.code) == "en") continue;
            const nlohmann::json table = readJson(LangFolder / (std::string(l.code) + ".json"));
            ASSERT_TRUE(table.is_object()) << l.code;
            for (const auto& [key, value] : table.items())
                for (std::uint32_t ch : decodeUtf8(value.get<std::string>()))
                    EXPECT_TRUE(ch == '\n' || TTF_GlyphIsProvided32(font, ch))
                        << l.code << ": U+" << std::hex << ch << " of \"" << value.get<std::string>() << "\" in "
                        << findFont(bold);
        }
        TTF_CloseFont(font);
    }
}
