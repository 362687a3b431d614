#include "platform/Translations.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {1, "en", "English"},  {2, "es", "Español"}, {3, "pt-BR", "Português (Brasil)"},
        {4, "fr", "Français"}, {5, "de", "Deutsch"}, {6, "it", "Italiano"},
        {7, "ru", "Русский"},  {8, "tr", "Türkçe"},  {9, "id", "Bahasa Indonesia"},
    };
    return all;
}

const Language* languageByNumber(int number) {
    for (const Language& l : languages())
        if (l.number == number) return &l;
    return nullptr;
}

int languageForLocales(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        std::string primary;
        for (char c : tag) {
            if (c == '-' || c == '_' || c == '.' || c == '@') break;
            primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (primary == "in") primary = "id";
        for (const Language& l : languages()) {
            const std::string code = l.code;
            if (code.substr(0, code.find('-')) == primary) return l.number;
        }
    }
    return 1;
}

std::string Translations::read(const std::string& json, const std::string& fileName) {
    table_.clear();
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fileName + ": expected a JSON object of texts";
    std::unordered_map<std::string, std::string> table;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return fileName + ": \"" + key + "\" is not given a text";
        table[key] = value.get<std::string>();
    }
    table_ = std::move(table);
    return "";
}

std::string Translations::shown(const std::string& english) const {
    if (table_.empty()) return english;
    if (auto it = table_.find(english); it != table_.end()) return it->second;
    std::vector<std::string> numbers;
    const std::string key = keyOf(english, &numbers);
    if (numbers.empty()) return english;
    auto it = table_.find(key);
    return it == table_.end() ? english : fill(it->second, numbers);
}

std::string Translations::keyOf(const std::string& text, std::vector<std::string>* numbers) {
    std::string key;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            key += text[i++];
            continue;
        }
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (numbers) numbers->push_back(text.substr(start, i - start));
        key += "{" + std::to_string(count++) + "}";
    }
    return key;
}

std::string Translations::fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
        if (close != std::string::npos && close > i + 1 && close <= i + 4 &&
            std::all_of(pattern.begin() + static_cast<long>(i) + 1, pattern.begin() + static_cast<long>(close),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            const size_t n = std::stoul(pattern.substr(i + 1, close - i - 1));
            out += n < values.size() ? values[n] : pattern.substr(i, close - i + 1);
            i = close + 1;
            continue;
        }
        out += pattern[i++];
    }
    return out;
}

std::vector<std::string> Translations::places(const std::string& pattern) {
    std::vector<std::string> out;
    for (size_t i = pattern.find('{'); i != std::string::npos; i = pattern.find('{', i + 1)) {
        const size_t close = pattern.find('}', i);
        if (close == std::string::npos) break;
        const std::string inside = pattern.substr(i + 1, close - i - 1);
        if (!inside.empty() && std::all_of(inside.begin(), inside.end(),
                                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            out.push_back("{" + inside + "}");
    }
    return out;
}
