// Where the picture and sound caches live: the XDG cache folder when it is an
// absolute path, else the home folder's .cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/CacheFolder.h"

namespace {

// Sets (or, for nullopt, unsets) a variable for the scope, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CacheFolder, FollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string folder;
    };
    const Case cases[] = {
        {"/var/cache/me", "/home/me", "/var/cache/me/tumbo"},
        {"relative/cache", "/home/me", "/home/me/.cache/tumbo"},  // XDG asks for an absolute path
        {"", "/home/me", "/home/me/.cache/tumbo"},
        {std::nullopt, "/home/me", "/home/me/.cache/tumbo"},
        {std::nullopt, "", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(userCacheFolder().string(), c.folder)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

}  // namespace
