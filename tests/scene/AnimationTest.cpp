/*
 * Checks how matrix animations are read from bytes and how a player steps through their keys. The
 * fixtures are built in memory and mark every key with its own x translation, so a pose can be
 * traced back to the file key it came from. Loading tests look at the key list itself: start
 * times, durations, the reversed copies of ping-pong and what survives of damaged data. Playback
 * tests bind a loaded animation with Start, then repeat Advance, which passes time, and Update,
 * which may change the key.
 */
#include "ByteWriter.h"
#include "scene/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using scenetest::ByteWriter;
using scenetest::Translation;

// Key i holds one matrix translated by (i + 1, 0, 0), so a pose tells which file key it is.
ByteWriter AnimationFile(float total, const std::vector<float>& starts, uint32_t matrices = 1)
{
    // The layout is the total time and the key count, then for each key its start time, its matrix
    // count and the matrices.
    ByteWriter file;
    file.F32(total).U32(static_cast<uint32_t>(starts.size()));
    for (size_t i = 0; i < starts.size(); ++i) {
        file.F32(starts[i]).U32(matrices);
        // The matrix index goes into the y translation, so the matrices of one key differ from
        // each other as well.
        for (uint32_t m = 0; m < matrices; ++m)
            file.Matrix(Translation(static_cast<float>(i + 1), static_cast<float>(m), 0));
    }
    return file;
}

// Element 12 is the x translation, which the fixture sets to the key index plus one. Key 0
// therefore has x = 1, and -1 is left to mean an empty pose.
int FileKeyOf(std::span<const Matrix4> pose) { return pose.empty() ? -1 : static_cast<int>(pose[0].m[12]) - 1; }

TEST(Animation, LoadDerivesDurationsAndForcesTheFirstStartToZero)
{
    CAnimation animation;
    // The first start of 0.25 is replaced by 0, so key 0 lasts until 0.5. Key 1 lasts 0.75 - 0.5 =
    // 0.25, and the last key runs to the total: 1.0 - 0.75 = 0.25.
    animation.LoadFromMemory(AnimationFile(1.0f, {0.25f, 0.5f, 0.75f}, 2).Bytes(), true, "Idle", false);
    ASSERT_EQ(animation.Keys().size(), 3u);
    EXPECT_EQ(animation.Keys()[0].startTime, 0.0f);
    EXPECT_FLOAT_EQ(animation.Keys()[0].duration, 0.5f);
    EXPECT_FLOAT_EQ(animation.Keys()[1].duration, 0.25f);
    EXPECT_FLOAT_EQ(animation.Keys()[2].duration, 0.25f);
    EXPECT_EQ(animation.Keys()[2].matrices.size(), 2u);
    EXPECT_TRUE(animation.IsLooping());
    EXPECT_STREQ(animation.Name(), "Idle");
}

TEST(Animation, PingPongAppendsTheKeysReversed)
{
    CAnimation animation;
    animation.LoadFromMemory(AnimationFile(0.3f, {0.0f, 0.1f, 0.2f}).Bytes(), false, "hurt", true);
    ASSERT_EQ(animation.Keys().size(), 6u);
    // The copies carry on at the 0.1 spacing after the last file key, so three keys over 0.3 s
    // become six over 0.6 s.
    const float starts[] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    const int poses[] = {0, 1, 2, 2, 1, 0};
    // These are measured against the doubled total: file key 2 gets 0.6 - 0.2 = 0.4, and the
    // copies after it get 0.6 - 0.3 = 0.3, then 0.2 and 0.1.
    const float durations[] = {0.1f, 0.1f, 0.4f, 0.3f, 0.2f, 0.1f}; // from the second-last key on: total - start
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(animation.Keys()[i].startTime, starts[i], 1e-6f);
        EXPECT_EQ(FileKeyOf(animation.Keys()[i].matrices), poses[i]);
        EXPECT_NEAR(animation.Keys()[i].duration, durations[i], 1e-6f);
    }
    EXPECT_FLOAT_EQ(animation.TotalTime(), 0.6f);

    // Loading into the same object replaces the six old keys. The single start of 0.2 becomes 0,
    // its copy follows at 0.5, and the total doubles to 1.0.
    animation.LoadFromMemory(AnimationFile(0.5f, {0.2f}).Bytes(), false, "hurt", true);
    ASSERT_EQ(animation.Keys().size(), 2u) << "one key is spaced by the total time";
    EXPECT_FLOAT_EQ(animation.Keys()[1].startTime, 0.5f);
    EXPECT_FLOAT_EQ(animation.TotalTime(), 1.0f);
}

TEST(Animation, PingPongCopiesShareTheMatricesOfTheirFileKeys)
{
    CAnimation animation;
    animation.LoadFromMemory(AnimationFile(0.3f, {0.0f, 0.1f, 0.2f}, 4).Bytes(), false, "hurt", true);
    const std::vector<AnimationKey>& keys = animation.Keys();
    ASSERT_EQ(keys.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        // Equal data pointers prove that a copy refers to the matrices of its file key and does
        // not duplicate them: key 3 uses those of key 2, key 4 those of key 1, key 5 those of key
        // 0.
        EXPECT_EQ(keys[3 + i].matrices.data(), keys[2 - i].matrices.data()) << "copy of file key " << 2 - i;
        EXPECT_EQ(keys[3 + i].matrices.size(), 4u);
    }
}

TEST(Animation, DamagedFilesGiveTheWholeKeys)
{
    const ByteWriter good = AnimationFile(1, {0, 0.5f}, 2);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        size_t keys;
    };
    // Reading stops at the first key that is incomplete or has no matrices and keeps those before
    // it. One byte short costs the whole second key, and a valid third key after an empty one is
    // not reached. The counts in the file are bounded by the bytes present.
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"cut inside the second key", good.Prefix(good.Size() - 1), 1},
        {"key count larger than the file holds",
         ByteWriter().F32(1).U32(0xFFFFFFFFu).F32(0).U32(1).Matrix(Matrix4()).Bytes(), 1},
        {"a key without matrices ends the keys",
         ByteWriter().F32(1).U32(3).F32(0).U32(1).Matrix(Matrix4()).F32(0.5f).U32(0).F32(0.7f).U32(1).Matrix(Matrix4()).Bytes(), 1},
        {"matrix count larger than the file holds", ByteWriter().F32(1).U32(1).F32(0).U32(0x10000000u).Bytes(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAnimation animation;
        animation.LoadFromMemory(c.bytes, true, "x", true);
        EXPECT_EQ(animation.Keys().size(), c.keys * 2) << "ping-pong doubles what was read";
    }
    // A file that cannot be found leaves the animation without keys.
    CAnimation missing;
    missing.Load("Assets/no such animation.anim", false, "x", false);
    EXPECT_TRUE(missing.Keys().empty());
}

// One Advance followed by one Update, with the state expected afterwards.
struct Step {
    float advance;
    int key;       // file key shown after the Update
    bool finished;
};

void Play(const CAnimation& animation, const std::vector<Step>& steps)
{
    CAnimationPlayer player;
    player.Start(&animation);
    // Start shows key 0 at once, before any Update; an animation without keys gives an empty pose.
    EXPECT_EQ(FileKeyOf(player.Pose()), animation.Keys().empty() ? -1 : 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("update " + std::to_string(i));
        player.Advance(steps[i].advance);
        player.Update();
        EXPECT_EQ(FileKeyOf(player.Pose()), steps[i].key);
        EXPECT_EQ(player.IsFinished(), steps[i].finished);
    }
}

TEST(AnimationPlayer, StepsOneKeyPerUpdate)
{
    struct Case {
        const char* name;
        float total;
        std::vector<float> starts;
        bool loop;
        std::vector<Step> steps;
    };
    // An Update leaves the shown key once the time has passed that key's own start. With starts 0,
    // 0.5 and 0.75, time 0.1 is past 0 and shows key 1, 0.4 is not past 0.5 and keeps it, and 0.6
    // moves on to key 2. The next Update finishes on the last key without waiting for 0.75, and
    // the pose stays there.
    const std::vector<Case> cases = {
        {"a large dt moves one key only", 1, {0, 0.25f, 0.5f}, false,
         {{10, 1, false}, {0, 2, false}, {0, 2, true}, {5, 2, true}}},
        {"no time passed keeps key 0", 1, {0, 0.5f}, false, {{0, 0, false}, {0, 0, false}}},
        {"the next key waits for its start", 1, {0, 0.5f, 0.75f}, false,
         {{0.1f, 1, false}, {0.3f, 1, false}, {0.2f, 2, false}, {0, 2, true}}},
        {"a non-zero first start plays as 0", 1, {0.5f, 0.75f}, false, {{0.1f, 1, false}}},
        {"looping rewinds to key 0", 1, {0, 0.5f}, true, {{1, 1, false}, {1, 0, false}, {1, 1, false}}},
        {"one key looping shows it every time", 1, {0}, true, {{1, 0, false}, {1, 0, false}}},
        {"one key not looping finishes at once", 1, {0}, false, {{1, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAnimation animation;
        animation.LoadFromMemory(AnimationFile(c.total, c.starts).Bytes(), c.loop, "x", false);
        Play(animation, c.steps);
    }
}

TEST(AnimationPlayer, NoKeysOrNoAnimation)
{
    CAnimation empty;
    empty.LoadFromMemory({}, true, "x", false);
    // Without keys the first Update already finishes, even though the animation is set to loop.
    Play(empty, {{1, -1, true}, {1, -1, true}});

    CAnimation one;
    one.LoadFromMemory(AnimationFile(1, {0, 0.5f}).Bytes(), false, "x", false);
    CAnimationPlayer player;
    player.Update();
    EXPECT_FALSE(player.IsFinished()) << "a stopped player does nothing";
    player.Start(&one);
    player.Advance(1);
    player.Update();
    player.Update();
    EXPECT_TRUE(player.IsFinished());
    // Starting with null unbinds the animation and clears the finished flag left by the two
    // updates above.
    player.Start(nullptr);
    EXPECT_FALSE(player.IsFinished());
    EXPECT_EQ(player.Animation(), nullptr);
    EXPECT_EQ(FileKeyOf(player.Pose()), 1) << "unbinding keeps the pose";

    player.Start(&one);
    // The player is still bound here, so Update has to look at the current key list: finding it
    // empty, it finishes.
    one.Clear();
    player.Update();
    EXPECT_TRUE(player.IsFinished()) << "an animation cleared under the player";
}

} // namespace
