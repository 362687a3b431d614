#pragma once
// The texts the game shows, in one language. The English text is the key, as
// the data and the code write it, with each run of digits read as a numbered
// place: "Best: 12" shows the entry of "Best: {0}" with 12 put in its place.
// A text with no entry shows as it is (a number, a name, a text not yet translated).
#include <string>
#include <unordered_map>
#include <vector>

struct Language {
    int number;        // the value saved in "Language"
    const char* code;  // its table is data/lang/<code>.json
    const char* name;  // as its speakers write it
};

// Every language the game speaks, by the number saved in "Language"
// (0 there follows the system's language).
const std::vector<Language>& languages();
const Language* languageByNumber(int number);
// The game's language for the first of these locale tags ("de-AT", "pt_BR",
// "ru") that it speaks: any Portuguese reads as Brazilian Portuguese, the old
// tag "in" as Indonesian. English (1) when none.
int languageForLocales(const std::vector<std::string>& tags);

class Translations {
public:
    // Reads a language's table, a JSON object from each English key to what
    // this language shows. Returns "" or what is wrong with it, naming `fileName`
    // (the table is then left empty: the English shows).
    std::string read(const std::string& json, const std::string& fileName);
    bool has(const std::string& key) const { return table_.count(key) != 0; }
    // What a label whose English text is `english` shows in this language.
    std::string shown(const std::string& english) const;

    // The key of a text: each run of digits replaced by {0}, {1}... in order;
    // `numbers` gets the runs.
    static std::string keyOf(const std::string& text, std::vector<std::string>* numbers = nullptr);
    // `pattern` with each {i} replaced by values[i] (a place with no value stays as written).
    static std::string fill(const std::string& pattern, const std::vector<std::string>& values);
    // The places a text names, in the order written ("{0}", "{1}"...).
    static std::vector<std::string> places(const std::string& pattern);

private:
    std::unordered_map<std::string, std::string> table_;
};
