#pragma once
// Folder permissions do not stop root, and CI runs as root: a test that needs
// a folder it cannot write goes on as the unprivileged user "nobody", who is
// given the folder and everything in it. Root keeps its saved user id, so the
// test comes back to clean up (restore(), or at the end of the scope).
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

class Unprivileged {
public:
    Unprivileged() = default;
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    ~Unprivileged() { restore(); }

    // As root: hands `folder` to "nobody" and acts as that user. Otherwise
    // nothing changes. Check HasFatalFailure() after it.
    void become(const std::filesystem::path& folder) {
        if (::geteuid() != 0) return;
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        ASSERT_EQ(::lchown(folder.c_str(), uid, gid), 0) << folder << ": " << std::strerror(errno);
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(e.path().c_str(), uid, gid), 0) << e.path() << ": " << std::strerror(errno);
        ASSERT_EQ(::setegid(gid), 0) << std::strerror(errno);
        ASSERT_EQ(::seteuid(uid), 0) << std::strerror(errno);
        dropped_ = true;
    }

    // Back to root, when become() left it.
    void restore() {
        if (!dropped_) return;
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        dropped_ = false;
    }

private:
    bool dropped_ = false;
};
