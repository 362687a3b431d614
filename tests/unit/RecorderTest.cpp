// Where --record may write: a regular file or a new path. Anything else is
// refused at once, before the run starts, and left as it was: a FIFO would hold
// the start until something reads it, a device would swallow the recording.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Recorder.h"

namespace fs = std::filesystem;

namespace {

class RecordTarget : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("tumbo-record-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (reader >= 0) ::close(reader);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
    int reader = -1;
};

TEST_F(RecordTarget, AnythingButARegularFileIsRefusedAndLeftAlone) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // A reader that takes nothing: even with one, a FIFO is no recording.
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    const fs::path socketPath = dir / "socket";
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    fs::create_directory_symlink(dir, dir / "link-to-folder");
    fs::create_symlink(fifo, dir / "link-to-fifo");

    struct Case {
        fs::path path;
        const char* kind;
    };
    for (const Case& c : {Case{"/dev/full", "it is a device"}, Case{"/dev/null", "it is a device"},
                          Case{fifo, "it is a FIFO"}, Case{socketPath, "it is a socket"}, Case{dir, "it is a folder"},
                          Case{dir / "link-to-folder", "it is a folder"}, Case{dir / "link-to-fifo", "it is a FIFO"}}) {
        Recorder rec;
        std::string error = rec.open(c.path.string());
        EXPECT_EQ(error, "--record: " + c.path.string() + " is not a regular file (" + c.kind + ")") << c.path;
        EXPECT_FALSE(rec.active()) << c.path;
    }
    ::close(sock);
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(socketPath));
}

TEST_F(RecordTarget, ANewPathOrARegularFileIsTaken) {
    const fs::path fresh = dir / "new.tumbo";
    const fs::path old = dir / "old.tumbo";
    const fs::path linked = dir / "linked.tumbo";
    std::ofstream(old) << "an older recording\n";
    std::ofstream(linked) << "another older recording\n";
    fs::create_symlink(linked, dir / "link.tumbo");
    for (const fs::path& p : {fresh, old, dir / "link.tumbo"}) {
        Recorder rec;
        EXPECT_EQ(rec.open(p.string()), "") << p;
        EXPECT_TRUE(rec.active()) << p;
    }
    EXPECT_TRUE(fs::is_regular_file(fresh));
    EXPECT_EQ(readBytes(old), "") << "a recording starts from an empty file";
    EXPECT_EQ(readBytes(linked), "") << "a link is followed to its file";
    EXPECT_TRUE(fs::is_symlink(dir / "link.tumbo"));
}

TEST_F(RecordTarget, APathThatCannotBeCreatedNamesWhy) {
    Recorder rec;
    const fs::path p = dir / "no-such-folder" / "run.tumbo";
    EXPECT_EQ(rec.open(p.string()), "--record: cannot write " + p.string() + ": No such file or directory");
    EXPECT_FALSE(rec.active());
}

}  // namespace
