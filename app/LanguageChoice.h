#pragma once
// Which language the labels show: the saved "Language" (1 to 9), or while it
// is 0 the system's (the locales the host was given). Followed every frame,
// so a change in the settings shows at once.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Translations.h"

class World;

class LanguageChoice {
public:
    LanguageChoice(std::filesystem::path dataFolder, std::vector<std::string> systemLocales);
    // Sets the world's language from `saved` (the player's "Language"). A
    // table that cannot be read is told once on stderr; its texts show in English.
    void follow(World& w, int saved);
    int current() const { return current_; }

private:
    std::filesystem::path folder_;
    int system_;
    int current_ = 0;
    std::map<int, std::unique_ptr<Translations>> tables_;
};
