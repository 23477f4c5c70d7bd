#pragma once
// Battle tests run with a GL context (the fighters' pictures are loaded through the texture
// manager), with the missing pictures' messages swallowed, in a scratch working folder that
// holds the fixture files.
#include "BattleScene.h"
#include "platform/MessageBox.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

class BattleTest : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
    }
    void TearDown() override { platform::SetMessageBoxHook(nullptr); }

    battletest::ScratchFolder folder{"battle"};
};

inline void ExpectAt(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
