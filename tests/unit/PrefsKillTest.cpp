// Killing the process while it saves never leaves a damaged or empty store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/Prefs.h"

namespace fs = std::filesystem;

TEST(PrefsKill, KilledWhileSavingLeavesAReadableStore) {
    fs::path dir = fs::temp_directory_path() / ("tumbo-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "prefs.json";
    std::mt19937 rng(7);
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Prefs p(file);
            p.load();
            for (int i = 0;; ++i) {
                // Enough keys that each write takes a while.
                for (int k = 0; k < 200; ++k) p.setInt("Key" + std::to_string(k), i + k);
                p.setFloat("Heart", static_cast<float>(i % 7));
                p.flush();
            }
        }
        usleep(std::uniform_int_distribution<int>(2000, 30000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        Prefs reread(file);
        EXPECT_EQ(reread.load(), "") << "after kill " << round;
        if (fs::exists(file)) {
            EXPECT_GT(fs::file_size(file), 0u);
            EXPECT_TRUE(reread.hasKey("Key0") || !reread.hasKey("Heart"));
        }
        // The store found nothing to set aside, and the killed writer's
        // temporary file is gone instead of piling up.
        for (auto& e : fs::directory_iterator(dir)) {
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
        }
    }
    fs::remove_all(dir);
}
