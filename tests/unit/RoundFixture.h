#pragma once
// A headless game with the game scene started as an ordinary round (the guided
// first round already played) and its first frame run.
#include <gtest/gtest.h>

#include <string>

#include "app/GameHost.h"
#include "common/SavedKeys.h"

class RoundFixture : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        host.prefs().setInt(std::string(keys::TutorialCheck.name), 1);
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
    }
};
