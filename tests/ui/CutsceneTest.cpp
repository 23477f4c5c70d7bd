/*
 * Plays cutscene scripts frame by frame and checks the picture, camera, volume, subtitles and the
 * game state they lead to. A test writes a script, starts it and calls Update with a chosen dt, so
 * waits and narration run on simulated time. Pictures are checked by reading pixels back, words by
 * recording what CFont prints. The cutscene, sound manager, menu and player stats are shared, so a
 * case sets the values it depends on and the fixture puts the volume back.
 */
#include "ui/Cutscene.h"

#include "app/Settings.h"
#include "game/Game.h"
#include "input/QRT_DirectInput.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "scene/GLState.h"
#include "support/GLContext.h"
#include "ui/MenuPages.h"
#include "ui/MenuTestSupport.h"
#include "ui/PrintedTextCheck.h"
#include "ui/SubtitleBand.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kScript = "Scripts/Cutscene.txt";

// The fixture shuts the cutscene down before it restores the volume, because an active cutscene
// plays with a raised effects volume and sets it back when it ends.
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
        // A result equal to maxFrames can mean that the cutscene is still running, so callers that
        // care check the state as well.
        while (TheGame().state == kStateCutscene && frames < maxFrames) {
            cutscene.Update(dt);
            ++frames;
        }
        return frames;
    }
    void TapConfirm()
    {
        // The key is down for a single Update, which is the frame that sees Confirm.
        PressKey(SDL_SCANCODE_A);
        cutscene.Update(0.01f);
        ReleaseKey(SDL_SCANCODE_A);
        CQRT_DirectInput::Instance().ReadAll(); // the key events do not reach the next case
    }

    // Subtitles on or off for this run only (the settings are reset after each test).
    static void WantSubtitles(bool on)
    {
        // The current values are copied and one is changed, so the other settings stay as they
        // are.
        SettingsValues values = CSettings::Instance().Values();
        values.subtitles = on;
        CSettings::Instance().Override(values);
    }
    // Frames of 0.1 s until the narration has played for seconds.
    void PlayNarrationUntil(double seconds)
    {
        // The slack of 1e-6 s absorbs rounding: ten frames of 0.1 may add up to slightly less than
        // 1.0, and without it an eleventh would run. The frame cap ends the loop if the narration
        // time does not advance.
        for (int frame = 0; frame < 10000 && cutscene.narrationSeconds < seconds - 1e-6; ++frame)
            cutscene.Update(0.1f);
    }
    // The texts the cutscene draws this frame, as CFont printed them.
    std::vector<PrintedText> RenderedTexts()
    {
        std::vector<PrintedText> printed;
        CFont::RecordPrints(&printed);
        RestorePerspective3D();
        cutscene.Render();
        // Recording stops before the list is returned, so that later prints are not added to it.
        CFont::RecordPrints(nullptr);
        return printed;
    }
    // Rows are joined by one space, so a sentence wrapped over two rows compares equal to the
    // sentence in the script's subtitles.
    static std::string Joined(const std::vector<PrintedText>& printed)
    {
        std::string words;
        for (const PrintedText& text : printed)
            words += (words.empty() ? "" : " ") + text.text;
        return words;
    }

    CCutscene& cutscene = CCutscene::Instance();
    CSoundManager& sound = CSoundManager::Instance();
    float previousVolume = 1.0f;
};

bool ShippedDataBuilt() { return std::filesystem::exists(std::filesystem::path(BARDWYN_DATA_DIR) / "Scripts/Act1.txt"); }

// sRGB's relative luminance, 0 (black) to 1 (white).
double Luminance(const testsupport::Pixel& p)
{
    // Undoes sRGB's gamma for one channel. Channel 10 is 0.039 and takes the straight part, giving
    // about 0.003; from 11 on (0.043) the power curve applies.
    const auto linear = [](uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

TEST_F(CutsceneTest, PictureWaitAndEndOpenTheLoadingPageAfterTheWait)
{
    WriteTarga("Assets/Images/Story/Picture.tga", 0xC02010FFu);
    StartScript("LoadTexture Assets/Images/Story/Picture.tga\nWait 2\nEnd\n");
    ASSERT_EQ(TheGame().state, kStateCutscene);
    // An eighth of a second is exact in binary, so sixteen frames make exactly 2.0 s with no
    // rounding to blur the count.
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

    // The first frame went to loading the picture, so Wait is read in this one.
    cutscene.Update(dt);
    EXPECT_FALSE(cutscene.ready) << "the wait starts in the second frame";
    const int framesAfterWait = RunUntilEnded(dt);
    EXPECT_NEAR(framesAfterWait * dt, 2.0f, dt) << "End runs about two seconds later";
    EXPECT_EQ(TheGame().state, kStateMenu);
    // Page 8 with the loading flag set is where a cutscene outside the finale hands over to the
    // menu.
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
    // The eye starts at z 1.9 and ZoomSet subtracts: 1.9 - 1 - 1 = -0.1. HorzSet 1 moves x to -1,
    // while VertSet adds: 0.5 - 1.5 = -1. Words after PrintText's number are text up to the line's
    // end, so the ZoomSet 5 there does nothing. An unknown word and its number are passed over and
    // the script goes on.
    const Case cases[] = {
        {"ZoomSet 1 ZoomSet 1", {0.0f, 0.0f, -0.1f}},
        {"HorzSet 1", {-1.0f, 0.0f, 1.9f}},
        {"VertSet 0.5 VertSet -1.5", {0.0f, -1.0f, 1.9f}},
        {"PrintText 3 ZoomSet 5 is only text\nZoomSet 1", {0.0f, 0.0f, 0.9f}},
        {"Unknown 7 ZoomSet 1", {0.0f, 0.0f, 0.9f}},
    };
    for (const Case& c : cases) {
        StartScript(c.script);
        // The case before has moved the shared eye, so this shows that Start puts it back.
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
    // Frame 1 reads the Wait and the time runs from frame 2. A wait of 0.25 is over after frames
    // 2, 3 and 4 (0.3 s), one of 0.35 after one more. Zero and negative waits still cost their own
    // frame.
    const Case cases[] = {{"0", 2}, {"-1", 2}, {"0.25", 4}, {"0.35", 5}};
    for (const Case& c : cases) {
        StartScript(std::string("Wait ") + c.wait + " ZoomSet 1");
        int frame = 0;
        // The eye's z falls from 1.9 to 0.9 when ZoomSet runs, so crossing 1.0 marks that frame.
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
    // The volume is doubled during a cutscene but stops at 1, so 0.6 gives 1.0 and not 1.2.
    // Confirm leads to the credits once PlayFinale has run. In the third case the wait is still
    // holding it back, so the skip goes to the menu. EndFinal reached without a Confirm leads to
    // the world map.
    const Case cases[] = {
        {"PlayAct2 Wait 10", 2, 0.35f, 0.7f, kStateMenu},
        {"PlayFinale Wait 10", 2, 0.6f, 1.0f, kStateCreditsStart},
        {"Wait 10 PlayFinale", 2, 0.35f, 0.7f, kStateMenu},
        {"PlayFinale EndFinal", -1, 0.35f, 0.7f, kStateWorldMap},
        {"", 3, 0.5f, 1.0f, kStateMenu},
    };
    for (const Case& c : cases) {
        sound.SetEffectsVolume(c.volume);
        // These values differ from what an ending sets, so an unchanged one shows that the ending
        // left it alone.
        menu.loading = false;
        menu.initialsDone = false;
        g_currentPage = 9;
        CPlayerStats::Instance().score = 1234;
        // The empty script stands for a file that does not exist. Such a cutscene stays up until
        // Confirm and still restores the volume.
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
        // A menu ending opens the loading page. The finale's endings keep page 9 and clear the
        // score, and the one for the credits also marks the initials as done.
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
        // The state was forced back to the cutscene, so a second ending would show as a changed
        // state or volume.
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
    // The first case lets the card's full time pass, the second leaves it by Confirm after about a
    // second.
    const Case cases[] = {{false, CCutscene::kClosingCardSeconds}, {true, 1.0f}};
    for (const Case& c : cases) {
        StartScript("PlayFinale EndFinal");
        // PlayFinale and EndFinal take a frame each, so two updates are needed before the card is
        // up.
        cutscene.Update(0.01f); // PlayFinale
        cutscene.Update(0.01f); // EndFinal: the card
        ASSERT_EQ(TheGame().state, kStateCutscene);
        EXPECT_GE(cutscene.closingCardSeconds, 0.0f);
        EXPECT_NE(cutscene.picture, 0u) << "the last picture stays behind the card";
        // Stops one frame short: 1.0 s gives 10 - 1 = 9 frames, or 0.9 s, with the card still
        // showing. The 0.2 s that follows without a Confirm then passes the limit.
        const int frames = static_cast<int>(c.seconds / 0.1f) - 1;
        for (int i = 0; i < frames; ++i)
            cutscene.Update(0.1f);
        EXPECT_EQ(TheGame().state, kStateCutscene) << "confirm " << c.confirm;
        if (c.confirm)
            TapConfirm();
        else
            cutscene.Update(0.2f);
        EXPECT_EQ(TheGame().state, kStateWorldMap) << "confirm " << c.confirm << ": to the map, not the credits";
        // A negative value means that no card is showing.
        EXPECT_LT(cutscene.closingCardSeconds, 0.0f);
    }
}

TEST_F(CutsceneTest, WithSubtitlesOnEachActShowsTheLineBeingSpokenAtTheFootOfThePage)
{
    if (!ShippedDataBuilt())
        GTEST_SKIP() << "no generated data folder";
    // The link lets the relative Assets paths in the scripts reach the generated pictures and
    // subtitles from the scratch folder.
    std::filesystem::create_directory_symlink(std::filesystem::path(BARDWYN_DATA_DIR) / "Assets", scratch / "Assets");
    WantSubtitles(true);
    struct Case {
        const char* narration;
        double seconds;
        const char* shown; // empty: no words yet, or none any more
    };
    // The times fall inside spoken lines, before the first one and after the last. Empty text is
    // expected where nothing is being said.
    const Case cases[] = {
        {"PlayAct1", 0.2, ""},
        {"PlayAct1", 1.8, "Act One. The Leaky Tankard."},
        {"PlayAct1", 6.0, "Long ago, in the land of Bardwyn, every song was a little bit of magic."},
        {"PlayAct1", 30.9, "Wedge, a warrior with a big sword and a bigger heart."},
        {"PlayAct1", 50.0, "Nobody leaves, he bellowed, till somebody plays me a jig!"},
        {"PlayAct2", 6.0, "The Drunkard fell asleep in the middle of a hiccup, and the party slipped out into the night."},
        {"PlayAct2", 16.0, "Now, they only whispered."},
        {"PlayAct2", 34.5, "So keep the beat, bard, and whatever you do, do not look back."},
        {"PlayAct3", 1.6, "Act Three. Ember Peak."},
        {"PlayAct3", 11.5, "Wedge tightened his boots. Mervin tightened his hat."},
        {"PlayAct3", 27.5, "Play the loudest song of your life, bard. All of Bardwyn is listening."},
        {"PlayFinale", 2.2, "With one last mighty chord, the Dragon hiccupped,"},
        {"PlayFinale", 22.4, "But everyone knew who had really saved the day."},
        {"PlayFinale", 26.5, "The end."},
        {"PlayFinale", 28.0, ""},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.narration) + " at " + std::to_string(c.seconds) + " s";
        // Wait 100 outlasts the latest time checked, 50 s, so the script is still waiting when the
        // words are read.
        StartScript(std::string("LoadTexture Assets/Images/Cutscenes/Act1_Heroes.tga ") + c.narration + " Wait 100");
        PlayNarrationUntil(c.seconds);
        const std::vector<PrintedText> printed = RenderedTexts();
        EXPECT_EQ(Joined(printed), c.shown) << label;
        ExpectTextsApartOnThePage(label.c_str(), printed);
        for (const PrintedText& row : printed)
            EXPECT_GT(row.top, 450.0f) << label << ": \"" << row.text << "\" stands at the foot of the page";
    }
}

TEST_F(CutsceneTest, SubtitlesShowOnlyWhenThePlayerTurnedThemOn)
{
    WriteFile("Assets/Sounds/SoundFX/BardwynAct2.subtitles", "0.5 3 Between the branches drifted the Phantom.\n");
    // The last run is off again after one with subtitles, so words left over from that run would
    // be noticed.
    for (const bool on : {false, true, false}) {
        WantSubtitles(on);
        StartScript("PlayAct2 Wait 10");
        PlayNarrationUntil(1.0);
        EXPECT_EQ(Joined(RenderedTexts()), on ? "Between the branches drifted the Phantom." : "") << "subtitles " << on;
    }
    WantSubtitles(true);
    // The run before had narration, so this also shows that a new script does not inherit its
    // words.
    StartScript("Wait 10");
    PlayNarrationUntil(1.0);
    cutscene.Update(0.5f);
    EXPECT_EQ(Joined(RenderedTexts()), "") << "no narration, no words";
}

TEST_F(CutsceneTest, EveryLineOfEveryNarrationFitsThePageWithoutOverlapping)
{
    if (!ShippedDataBuilt())
        GTEST_SKIP() << "no generated data folder";
    struct Text {
        std::string words;
        bool wordsBroken; // a word wider than the page is broken over lines
    };
    // Two made-up texts strain the wrapping: the longest text allowed as one unbroken word, and a
    // sentence ending in a word of 120 wide letters.
    std::vector<Text> texts = {{std::string(subtitles::kMaxTextLength, 'W'), true},
                               {"A line with one word that runs on " + std::string(120, 'M'), true}};
    for (const char* name : {"BardwynAct1", "BardwynAct2", "BardwynAct3", "BardwynFinale"}) {
        const auto table = subtitles::Load(std::string(BARDWYN_DATA_DIR) + "/Assets/Sounds/SoundFX/" + name + ".subtitles");
        // The minimum number of lines catches a table that was not found or read, which would
        // otherwise leave nothing to check.
        EXPECT_GE(table.size(), 7u) << name;
        for (const SubtitleLine& line : table)
            texts.push_back({line.text, false});
    }
    // Joined puts a space at each row break, also inside a broken word: MMM on two rows becomes MM
    // M. Removing the spaces on both sides makes the characters comparable.
    const auto withoutSpaces = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    subtitle_band::UseFont();
    for (const Text& text : texts) {
        // The band is drawn here without a cutscene around it, so the test sets up the 800 by 600
        // pixel projection itself.
        SetPixelProjection(800, 600);
        std::vector<PrintedText> printed;
        CFont::RecordPrints(&printed);
        subtitle_band::Draw(text.words);
        CFont::RecordPrints(nullptr);
        ExpectTextsApartOnThePage(text.words.c_str(), printed);
        if (text.wordsBroken)
            EXPECT_EQ(withoutSpaces(Joined(printed)), withoutSpaces(text.words)) << "every character is shown";
        else
            EXPECT_EQ(Joined(printed), text.words) << "every word is shown";
    }
}

TEST_F(CutsceneTest, TheBandKeepsTheWordsReadableOverThePalestPicture)
{
    WantSubtitles(true);
    WriteFile("Assets/Sounds/SoundFX/BardwynAct3.subtitles", "0 9 Deep inside, on a throne of cooling lava, the Dragon lay curled.\n");
    // White and a pale yellow are the hard cases for light words. Black shows that the band also
    // works over a dark picture.
    for (const uint32_t picture : {0xFFFFFFFFu, 0xF0E0A0FFu, 0x000000FFu}) {
        WriteTarga("Assets/Images/Story/Plain.tga", picture);
        StartScript("LoadTexture Assets/Images/Story/Plain.tga PlayAct3 Wait 10");
        PlayNarrationUntil(1.0);
        const std::vector<PrintedText> printed = RenderedTexts();
        // The checks below measure a single row, so the sentence has to fit on one. The assertion
        // also guards the access to printed[0].
        ASSERT_EQ(printed.size(), 1u) << std::hex << picture;
        const PrintedText& row = printed[0];
        // The brightest pixel inside the row stands for the words. For the band the smallest value
        // of 1 - luminance is kept, which marks its brightest pixel: 0.1 and 0.3 give 0.9 and 0.7,
        // and 1 - 0.7 is 0.3 again.
        double text = 0, behind = 1;
        for (int y = static_cast<int>(row.top); y < static_cast<int>(row.bottom); ++y) {
            for (int x = static_cast<int>(row.left); x < static_cast<int>(row.right); ++x)
                text = std::max(text, Luminance(testsupport::ReadPixel(x, y)));
            // Eight pixels left of the row the band is seen without any letters on it.
            behind = std::min(behind, 1.0 - Luminance(testsupport::ReadPixel(static_cast<int>(row.left) - 8, y)));
        }
        const double brightestBehind = 1.0 - behind;
        // This is the WCAG contrast ratio, from 1 for equal colours to 21 for white on black. With
        // pure white words, 4.5 allows a band luminance of at most 1.05 / 4.5 - 0.05, about 0.18.
        const double contrast = (text + 0.05) / (brightestBehind + 0.05);
        EXPECT_GE(contrast, 4.5) << std::hex << picture << ": the words against the band beside them";
    }
}

} // namespace
