// Replacing a file whole, as the store and both caches do: the old file or
// the new one, never a part, whenever the writer stops; a folder it cannot
// write is named in the message.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "PrintedName.h"
#include "TempFolder.h"
#include "Unprivileged.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

struct Kind {
    const char* name;
    AtomicWrite how;
};
const Kind Kinds[] = {{"store", StoreWrite}, {"cache", CacheWrite}};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

using test_files::readBytes;
using test_files::writeBytes;

class AtomicFileTest : public ::testing::TestWithParam<Kind> {
protected:
    std::vector<std::string> entries() const { return folder.entries(); }

    TempFolder folder{"atomic"};
    const fs::path& dir = folder.path();
    fs::path file = dir / "entry.bin";
    Unprivileged unprivileged;
};

TEST_P(AtomicFileTest, ReplacesTheFileWithItsPiecesAndLeavesNothingBeside) {
    writeBytes(file, "the old bytes, longer than the new ones");
    EXPECT_FALSE(writeFileAtomically(file, {"new ", "", "bytes"}, GetParam().how));
    EXPECT_EQ(readBytes(file), "new bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"entry.bin"});

    // A folder that is not there yet is made; an empty file is a file.
    const fs::path nested = dir / "a" / "b" / "marker.ok";
    EXPECT_FALSE(writeFileAtomically(nested, {}, GetParam().how));
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(fs::file_size(nested), 0u);
}

// The writer is killed at some moment of a long run of writes that alternate
// two contents of different lengths; what is on disk is one of them whole.
TEST_P(AtomicFileTest, AKillBetweenWritesLeavesTheOldFileOrTheNew) {
    const std::string first(1 << 20, 'a');
    const std::string second(3 << 19, 'b');
    for (int round = 0; round < 8; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            for (int i = 0;; ++i) {
                if (writeFileAtomically(file, {i % 2 ? second : first}, GetParam().how)) ::_exit(1);
                const char written = 1;
                if (::write(done[1], &written, 1) != 1) ::_exit(1);
            }
        }
        ::close(done[1]);
        // Killed after a number of whole writes that varies with the round,
        // while it is in the middle of the next.
        char got = 0;
        bool wrote = true;
        for (int n = 0; n < 1 + round % 3 && wrote; ++n) wrote = ::read(done[0], &got, 1) == 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);
        ASSERT_TRUE(wrote) << "the writer failed before it was killed, round " << round;
        const std::string onDisk = readBytes(file);
        EXPECT_TRUE(onDisk == first || onDisk == second)
            << "round " << round << ": " << onDisk.size() << " bytes, neither write whole";
    }
}

TEST_P(AtomicFileTest, AFolderThatCannotBeWrittenIsNamedWithTheReason) {
    writeBytes(file, "kept");
    unprivileged.become(dir);
    ASSERT_FALSE(HasFatalFailure());
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    auto failure = writeFileAtomically(file, {"lost"}, GetParam().how);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->err, EACCES);
    EXPECT_EQ(failure->what.rfind("cannot create " + (dir / "entry.bin.tmp-").string(), 0), 0u) << failure->what;
    EXPECT_NE(failure->what.find("Permission denied"), std::string::npos) << failure->what;
    unprivileged.restore();
    EXPECT_EQ(readBytes(file), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"entry.bin"});
}

TEST_P(AtomicFileTest, AFolderInTheWayOfAFileIsNamed) {
    writeBytes(dir / "plain", "a file, not a folder");
    auto failure = writeFileAtomically(dir / "plain" / "entry.bin", {"x"}, GetParam().how);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->what, "cannot create folder " + (dir / "plain").string() + ": Not a directory");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtomicFileTest, ::testing::ValuesIn(Kinds), PrintedName());

}  // namespace
