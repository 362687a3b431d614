#include "app/LanguageChoice.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/World.h"

LanguageChoice::LanguageChoice(std::filesystem::path dataFolder, std::vector<std::string> systemLocales)
    : folder_(std::move(dataFolder) / "lang"), system_(languageForLocales(systemLocales)) {}

void LanguageChoice::follow(World& w, int saved) {
    const int wanted = languageByNumber(saved) ? saved : system_;
    if (wanted == current_) return;
    current_ = wanted;
    // English is the texts as written.
    if (wanted == 1) {
        w.setTranslations(nullptr);
        return;
    }
    std::unique_ptr<Translations>& table = tables_[wanted];
    if (!table) {
        table = std::make_unique<Translations>();
        const std::filesystem::path file = folder_ / (std::string(languageByNumber(wanted)->code) + ".json");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string error = in ? table->read(text.str(), file.string())
                                     : "cannot read " + file.string() + "; the texts show in English";
        if (!error.empty()) std::fprintf(stderr, "tumbo: %s\n", error.c_str());
    }
    w.setTranslations(table.get());
}
