#include "ui/Cutscene.h"

#include "game/Game.h"
#include "input/QRT_DirectInput.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "scene/GLState.h"
#include "support/GLContext.h"
#include "ui/MenuPages.h"
#include "ui/MenuTestSupport.h"

#include <SDL.h>

#include <string>

namespace {

constexpr const char* kScript = "Scripts/Cutscene.txt";

class CutsceneTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        previousVolume = sound.GetEffectsVolume();
    }
    void TearDown() override
    {
        cutscene.Shutdown();
        sound.SetEffectsVolume(previousVolume);
        MenuTest::TearDown();
    }

    void StartScript(const std::string& text)
    {
        WriteFile(kScript, text);
        cutscene.Start(kScript);
    }
    // Frames of dt until the cutscene state is left or maxFrames have run; the frames run.
    int RunUntilEnded(float dt, int maxFrames = 1000)
    {
        int frames = 0;
        while (TheGame().state == kStateCutscene && frames < maxFrames) {
            cutscene.Update(dt);
            ++frames;
        }
        return frames;
    }
    void TapConfirm()
    {
        PressKey(SDL_SCANCODE_A);
        cutscene.Update(0.01f);
        ReleaseKey(SDL_SCANCODE_A);
        CQRT_DirectInput::Instance().ReadAll(); // the key events do not reach the next case
    }

    CCutscene& cutscene = CCutscene::Instance();
    CSoundManager& sound = CSoundManager::Instance();
    float previousVolume = 1.0f;
};

TEST_F(CutsceneTest, PictureWaitAndEndOpenTheLoadingPageAfterTheWait)
{
    WriteTarga("Assets/Images/Story/Picture.tga", 0xC02010FFu);
    StartScript("LoadTexture Assets/Images/Story/Picture.tga\nWait 2\nEnd\n");
    ASSERT_EQ(TheGame().state, kStateCutscene);
    const float dt = 0.125f;
    cutscene.Update(dt);
    EXPECT_TRUE(cutscene.ready) << "a picture costs one frame";
    RestorePerspective3D();
    cutscene.Render();
    const testsupport::Pixel centre = testsupport::ReadPixel(400, 300);
    EXPECT_EQ(centre.r, 0xC0);
    EXPECT_EQ(centre.g, 0x20);
    EXPECT_EQ(centre.b, 0x10);
    const testsupport::Pixel corner = testsupport::ReadPixel(12, 12);
    EXPECT_EQ(corner.r, 0xC0) << "the picture covers nearly the whole screen";

    cutscene.Update(dt);
    EXPECT_FALSE(cutscene.ready) << "the wait starts in the second frame";
    const int framesAfterWait = RunUntilEnded(dt);
    EXPECT_NEAR(framesAfterWait * dt, 2.0f, dt) << "End runs about two seconds later";
    EXPECT_EQ(TheGame().state, kStateMenu);
    EXPECT_EQ(g_currentPage, 8);
    EXPECT_TRUE(menu.loading);
    EXPECT_EQ(cutscene.picture, 0u) << "the picture is freed";
    EXPECT_EQ(cutscene.script, nullptr);
}

TEST_F(CutsceneTest, MovesOfTheEyeAddUpAndEveryCutsceneStartsAtTheSameEye)
{
    struct Case {
        const char* script;
        Vec3 eye;
    };
    const Case cases[] = {
        {"ZoomSet 1 ZoomSet 1", {0.0f, 0.0f, -0.1f}},
        {"HorzSet 1", {-1.0f, 0.0f, 1.9f}},
        {"VertSet 0.5 VertSet -1.5", {0.0f, -1.0f, 1.9f}},
        {"PrintText 3 ZoomSet 5 is only text\nZoomSet 1", {0.0f, 0.0f, 0.9f}},
        {"Unknown 7 ZoomSet 1", {0.0f, 0.0f, 0.9f}},
    };
    for (const Case& c : cases) {
        StartScript(c.script);
        EXPECT_EQ(cutscene.camera.eye, (Vec3{0.0f, 0.0f, 1.9f})) << c.script;
        RunUntilEnded(0.01f, 12);
        EXPECT_NEAR(cutscene.camera.eye.x, c.eye.x, 1e-5f) << c.script;
        EXPECT_NEAR(cutscene.camera.eye.y, c.eye.y, 1e-5f) << c.script;
        EXPECT_NEAR(cutscene.camera.eye.z, c.eye.z, 1e-5f) << c.script;
        EXPECT_EQ(TheGame().state, kStateCutscene) << "a script without End keeps its picture on screen";
    }
}

TEST_F(CutsceneTest, AWaitResumesTheScriptOnceItsTimeHasRunOut)
{
    struct Case {
        const char* wait;
        int frameOfNextCommand; // frames of 0.1 s
    };
    const Case cases[] = {{"0", 2}, {"-1", 2}, {"0.25", 4}, {"0.35", 5}};
    for (const Case& c : cases) {
        StartScript(std::string("Wait ") + c.wait + " ZoomSet 1");
        int frame = 0;
        while (cutscene.camera.eye.z > 1.0f && frame < 100) {
            cutscene.Update(0.1f);
            ++frame;
        }
        EXPECT_EQ(frame, c.frameOfNextCommand) << "Wait " << c.wait;
    }
}

TEST_F(CutsceneTest, EndingsAndSkipsLeadWhereTheCutsceneBelongsAndRestoreTheVolume)
{
    struct Case {
        const char* script;
        int framesBeforeConfirm; // -1: no Confirm
        float volume, doubled;
        int state;
    };
    const Case cases[] = {
        {"PlayAct2 Wait 10", 2, 0.35f, 0.7f, kStateMenu},
        {"PlayFinale Wait 10", 2, 0.6f, 1.0f, kStateCreditsStart},
        {"Wait 10 PlayFinale", 2, 0.35f, 0.7f, kStateMenu},
        {"PlayFinale EndFinal", -1, 0.35f, 0.7f, kStateWorldMap},
        {"", 3, 0.5f, 1.0f, kStateMenu},
    };
    for (const Case& c : cases) {
        sound.SetEffectsVolume(c.volume);
        menu.loading = false;
        menu.initialsDone = false;
        g_currentPage = 9;
        CPlayerStats::Instance().score = 1234;
        if (*c.script)
            StartScript(c.script);
        else
            cutscene.Start("Scripts/Missing.txt");
        EXPECT_NEAR(sound.GetEffectsVolume(), c.doubled, 1e-6f) << c.script;
        if (c.framesBeforeConfirm < 0) {
            RunUntilEnded(0.1f, 100); // the finale's closing card shows for a few seconds
        } else {
            for (int i = 0; i < c.framesBeforeConfirm; ++i)
                cutscene.Update(0.01f);
            ASSERT_EQ(TheGame().state, kStateCutscene) << c.script;
            TapConfirm();
        }
        EXPECT_EQ(TheGame().state, c.state) << c.script;
        EXPECT_NEAR(sound.GetEffectsVolume(), c.volume, 1e-6f) << c.script;
        EXPECT_EQ(cutscene.picture, 0u) << c.script;
        if (c.state == kStateMenu) {
            EXPECT_EQ(g_currentPage, 8) << c.script;
            EXPECT_TRUE(menu.loading) << c.script;
        } else {
            EXPECT_EQ(g_currentPage, 9) << c.script;
            EXPECT_FALSE(menu.loading) << c.script;
            EXPECT_EQ(CPlayerStats::Instance().score, 0) << c.script;
            EXPECT_EQ(menu.initialsDone, c.state == kStateCreditsStart) << c.script;
        }
        // An ended cutscene ignores further frames, and a later Confirm.
        TheGame().state = kStateCutscene;
        TapConfirm();
        EXPECT_NEAR(sound.GetEffectsVolume(), c.volume, 1e-6f) << c.script;
        EXPECT_EQ(TheGame().state, kStateCutscene) << c.script;
    }
}

TEST_F(CutsceneTest, TheFinaleEndsOnAClosingCardThatConfirmOrTimeLeavesForTheWorldMap)
{
    struct Case {
        bool confirm;
        float seconds; // on the card before it leaves
    };
    const Case cases[] = {{false, CCutscene::kClosingCardSeconds}, {true, 1.0f}};
    for (const Case& c : cases) {
        StartScript("PlayFinale EndFinal");
        cutscene.Update(0.01f); // PlayFinale
        cutscene.Update(0.01f); // EndFinal: the card
        ASSERT_EQ(TheGame().state, kStateCutscene);
        EXPECT_GE(cutscene.closingCardSeconds, 0.0f);
        EXPECT_NE(cutscene.picture, 0u) << "the last picture stays behind the card";
        const int frames = static_cast<int>(c.seconds / 0.1f) - 1;
        for (int i = 0; i < frames; ++i)
            cutscene.Update(0.1f);
        EXPECT_EQ(TheGame().state, kStateCutscene) << "confirm " << c.confirm;
        if (c.confirm)
            TapConfirm();
        else
            cutscene.Update(0.2f);
        EXPECT_EQ(TheGame().state, kStateWorldMap) << "confirm " << c.confirm << ": to the map, not the credits";
        EXPECT_LT(cutscene.closingCardSeconds, 0.0f);
    }
}

} // namespace
