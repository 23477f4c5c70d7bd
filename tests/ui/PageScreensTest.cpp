// Every page of the game at 800 by 600, drawn from the shipped data on the offscreen GL
// context: each is compared with its reviewed reference picture (tests/reference/NAME.png,
// kept at half size) within a tolerance, so that a layout that moves fails; and no text of a
// page reaches outside the page or overlaps another text, by the boxes of the glyphs drawn.
//
// BARDWYN_WRITE_REFERENCES=1 writes the pictures instead of comparing; look at each one
// before committing it. A failing comparison leaves the picture it saw beside the build.
#include "ui/ShippedMenuFixture.h"

#include "app/BattleThread.h"
#include "app/CriticalSection.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "quest/LoadingPage.h"
#include "quest/WorldMap.h"
#include "rhythm/HighScores.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/SceneRegistry.h"
#include "scene/GLState.h"
#include "ui/Credits.h"
#include "ui/Cutscene.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystemInternal.h"
#include "ui/PrintedTextCheck.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kStoredWidth = kWidth / 2, kStoredHeight = kHeight / 2;

// RGB rows from the top, halved in both directions (each stored pixel the mean of four).
std::vector<unsigned char> ScreenAtHalfSize()
{
    std::vector<unsigned char> full(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, full.data());
    std::vector<unsigned char> half(static_cast<size_t>(kStoredWidth) * kStoredHeight * 3);
    for (int y = 0; y < kStoredHeight; ++y)
        for (int x = 0; x < kStoredWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int row = kHeight - 1 - (2 * y + dy); // GL's rows start at the bottom
                        sum += full[(static_cast<size_t>(row) * kWidth + 2 * x + dx) * 3 + c];
                    }
                half[(static_cast<size_t>(y) * kStoredWidth + x) * 3 + c] = static_cast<unsigned char>(sum / 4);
            }
    return half;
}

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kStoredWidth;
    image.height = kStoredHeight;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Empty when the file is missing or not a picture of the stored size.
std::vector<unsigned char> ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    const bool sized = image.width == kStoredWidth && image.height == kStoredHeight;
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || !sized)
        return {};
    return rgb;
}

class PageScreensTest : public ShippedMenuTest {
protected:
    void SetUp() override
    {
        ShippedMenuTest::SetUp();
        if (IsSkipped())
            return;
        CWorldMap::Instance().Initialize();
        CWorldMap::Instance().difficulty = 0;
    }
    void TearDown() override
    {
        CFont::RecordPrints(nullptr);
        if (!IsSkipped()) {
            LeaveControls();
            CCutscene::Instance().Shutdown();
            CPlayerStats::Instance().Reset();
            CWorldMap::Instance().Shutdown();
            CWorldMap::Instance().questProgress = 0;
            CWorldMap::Instance().freePlay = false;
            menu.loading = false;
        }
        MenuTest::TearDown();
    }

    // Shows the menu page in the font the game has when it arrives there, lets its fade or
    // slide come to rest, and draws it.
    void DrawMenuPage(int page, float settleSeconds, const char* face = "Harrington", int height = 26)
    {
        CFont::Instance().Create(face, height, 0);
        ShowPage(page);
        DrawCurrentPage(settleSeconds);
    }
    // The page becomes the current one, with no other page pending after it and, as when
    // the game changes page, no splash page's automatic leaving still armed.
    void ShowPage(int page)
    {
        g_pendingPage = kNoPendingPage;
        g_currentPage = page;
        menu.autoAdvance = false;
        menu.autoAdvanceTimer = 0.0f;
    }
    // The loading page as the game opens it after a screen that left another font: it fades
    // in, the level loads behind it, and it waits for the player.
    void DrawLoadingPage(const char* faceBefore, int heightBefore)
    {
        CFont::Instance().Create(faceBefore, heightBefore, 0);
        OpenLoadingPage();
        menu.instructionPage = 0;
        RunFor(1.5f, 0.05f);
        menu.loading = false;
        DrawCurrentPage(0.5f);
    }
    // The page shown now, after its fade or slide has run for settleSeconds.
    void DrawCurrentPage(float settleSeconds)
    {
        RunFor(settleSeconds, 0.05f);
        SetPixelProjection(kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        menu.Render();
    }
    // The options page with the volumes and brightness the game starts with; with
    // openControls, its Controls button chosen.
    void DrawOptions(bool openControls)
    {
        CSoundManager::Instance().SetMusicVolume(1.0f);
        CSoundManager::Instance().SetEffectsVolume(0.35f);
        CFont::Instance().Create("Harrington", 26, 0);
        ShowPage(menu::kOptionsPage);
        RunFor(1.5f, 0.05f);
        if (openControls) {
            for (int i = 0; i < 6; ++i) // Sound, Music, Video, Subtitles, the two calibrations, Controls
                StrumDown();
            Confirm();
        }
        DrawCurrentPage(0.5f);
    }
    // Back from the Controls page to the options page, if it is up.
    void LeaveControls()
    {
        if (menu.Controls().Active())
            Back();
        EXPECT_FALSE(menu.Controls().Active());
    }
    // A won or lost song of 60 notes in two sections: every note of the first hit, every
    // fourth of the second missed; a hammer-on every ten notes and a hold every fifteen.
    static void SetResultFigures()
    {
        CPlayerStats& stats = CPlayerStats::Instance();
        std::vector<ResultNote> notes;
        for (int i = 0; i < 60; ++i)
            notes.push_back({500.0f * static_cast<float>(i), i % 10 == 0, i % 15 == 0 ? 1.0f : 0.0f});
        stats.results.SetChart({{0.0f, "Bars 1-8"}, {15000.0f, "Bars 9-16"}}, notes, 0.0);
        stats.SetPartyMaxLife(220);
        stats.SetEnemyMaxLife(460);
        stats.Reset();
        for (size_t i = 0; i < notes.size(); ++i) {
            if (i >= 30 && i % 4 == 0) {
                stats.NotePassed();
                stats.results.NotePassed(notes[i].timeMs);
            } else {
                stats.NoteHit(false);
                stats.results.NoteHit(notes[i].timeMs, notes[i].hammerOn);
            }
        }
        stats.HoldFor(3.0);
        stats.partyLife = 150;
        stats.SetEnemyLife(0);
    }
    // A long song played without a miss: 2000 notes, every third a hammer-on, every fifth a
    // hold, in twenty sections: the widest figures the result page shows.
    static void SetLongSongFigures()
    {
        CPlayerStats& stats = CPlayerStats::Instance();
        std::vector<ResultNote> notes;
        std::vector<SongSection> sections;
        for (int i = 0; i < 2000; ++i) {
            const float ms = 150.0f * static_cast<float>(i);
            if (i % 100 == 0)
                sections.push_back({ms, "Bars " + std::to_string(i / 12 + 1) + "-" + std::to_string(i / 12 + 8)});
            notes.push_back({ms, i % 3 == 0, i % 5 == 0 ? 0.1f : 0.0f});
        }
        stats.results.SetChart(sections, notes, 0.0);
        stats.SetPartyMaxLife(220);
        stats.SetEnemyMaxLife(460);
        stats.Reset();
        for (const ResultNote& note : notes) {
            stats.NoteHit(false);
            stats.results.NoteHit(note.timeMs, note.hammerOn);
        }
        stats.HoldFor(400.0);
        stats.SetEnemyLife(0);
    }
    // A result page in the font the game gives it, with the figures set and a table whose
    // last two places the score beats: initialsDone false runs the initials entry, true shows
    // the table with the player's entry in it.
    void DrawResultPage(int page, bool initialsDone, void (*setFigures)() = SetResultFigures)
    {
        setFigures();
        table.Clear();
        table.Insert("MIR", 45000, 98.5f);
        table.Insert("ODO", 38000, 91.0f);
        table.Insert("TAM", 30500, 87.5f);
        TheInitialsEntry() = InitialsEntry{};
        if (initialsDone) // the player's entry is in the table
            table.Insert("BOB", static_cast<uint32_t>(CPlayerStats::Instance().TotalScore()),
                         static_cast<float>(RunAccuracy(CPlayerStats::Instance())));
        menu.highScores = &table;
        menu.initialsDone = initialsDone;
        CFont::Instance().Create("Harrington", 20, 0);
        ShowPage(page);
        DrawCurrentPage(1.5f);
    }
    // The first act's first picture, two seconds in.
    void DrawActPicture()
    {
        CCutscene& cutscene = CCutscene::Instance();
        cutscene.Start("Scripts/Act1.txt");
        for (int i = 0; i < 40; ++i)
            cutscene.Update(0.05f);
        RestorePerspective3D();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cutscene.Render();
    }
    // The first act with subtitles on, eight seconds into its narration: the line being
    // spoken on its band at the foot of the picture.
    void DrawActWithSubtitles()
    {
        SettingsValues values = CSettings::Instance().Values();
        values.subtitles = true;
        CSettings::Instance().Override(values);
        CCutscene& cutscene = CCutscene::Instance();
        cutscene.Start("Scripts/Act1.txt");
        for (int frame = 0; frame < 1000 && cutscene.narrationSeconds < 8.0; ++frame)
            cutscene.Update(0.05f);
        RestorePerspective3D();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cutscene.Render();
    }
    static void SubtitlesOff() { CSettings::Instance().Reset(); }
    // The finale's closing card a second after it came up, with the quest's score.
    void DrawClosingCard()
    {
        CCutscene& cutscene = CCutscene::Instance();
        cutscene.Start("Scripts/Finale.txt");
        for (int frame = 0; frame < 4000 && cutscene.closingCardSeconds < 0.0f; ++frame)
            cutscene.Update(0.05f);
        ASSERT_GE(cutscene.closingCardSeconds, 0.0f) << "the finale reaches its closing card";
        cutscene.Update(1.0f);
        RestorePerspective3D();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cutscene.Render();
    }
    // The credits four seconds in, the first portrait coming up beside the lines. The
    // fretboard behind them is the game's: a game started afresh, whatever ran before.
    void DrawCredits()
    {
        StartGameAfresh();
        TheGame().state = kStateCreditsStart;
        CCredits& credits = CCredits::Instance();
        credits.Start();
        for (int i = 0; i < 80; ++i)
            credits.Step(0.05f);
        RestorePerspective3D();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        credits.Render();
    }
    static void StartGameAfresh()
    {
        TheGame().Shutdown();
        CQRT_DirectInput::Instance().Shutdown(); // the game starts its own input
        TheGame().Initialize(kWidth, kHeight);
    }
    // The free-play list's warm-up song seven seconds in, played with no hands (its notes
    // pass and the enemy strikes), on the manual clock that the song's music also follows;
    // with paused, the pause menu faded in over it. Chance (camera shots, damage) is seeded,
    // and the fighters stand in their idle pose a fixed time in: the battle thread, whose
    // steps follow its own timing, is stopped as soon as the level is loaded.
    static void PlaySong(bool paused)
    {
        constexpr int kWarmupSong = 3;
        constexpr float kFrame = 0.05f;
        CGame& game = TheGame();
        // Neither a spell nor the camera's shots of a song played before: the game takes the
        // camera's view when it starts as its home, and a level's first shot is the view then.
        game.camera = CCamera{};
        StartGameAfresh();
        for (int spell = kSpellHealing; spell <= kSpellDefence; ++spell)
            CSpellState::Instance().End(spell);
        game.cameraDirector.Reset();
        std::srand(7);
        platform::UseManualClock(true);
        game.PlayFreePlayLevel(kWarmupSong);
        StopBattleThread();
        ASSERT_EQ(game.state, kStatePlaying);
        game.cameraDirector.SetNextCutTime(1e9f); // the level's first shot throughout
        while (game.noteTrack.Clock() < 7.0f)
            SongFrame(kFrame);
        if (paused) {
            game.noteTrack.TogglePause();
            for (int i = 0; i < 15; ++i)
                SongFrame(kFrame);
        }
        {
            CLockGuard guard(BattleLock());
            for (BattleCharacter fighter : {BattleCharacter::Wedge, BattleCharacter::Mervin, BattleCharacter::Enemy})
                game.battle.PlayClip(fighter, BattleAction::Idle);
        }
        game.battle.Step(0.5f);
    }
    // The frame of the song as it stands.
    static void DrawSong()
    {
        RestorePerspective3D();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        TheGame().Render(0.0f);
    }
    static void SongFrame(float seconds)
    {
        platform::AdvanceManualClock(seconds);
        ASSERT_TRUE(TheGame().Tick());
    }
    // The song torn down and its clock real again; the next song starts unpaused.
    static void LeaveSong()
    {
        CGame& game = TheGame();
        game.battle.Reset();
        game.noteTrack.ClearSong();
        game.noteTrack.ReleaseTextures();
        CSceneRegistry::Instance().ClearScene();
        CSceneRegistry::Instance().ClearModels();
        if (game.noteTrack.IsPaused())
            game.noteTrack.TogglePause();
        game.noteTrack.ResumePendingSound();
        if (CSoundManager::Instance().IsPaused())
            CSoundManager::Instance().TogglePause();
        game.state = kStateMenu;
        game.song = SongState{};
        platform::UseManualClock(false);
    }
    void DrawWorldMap(bool freePlay)
    {
        CWorldMap& map = CWorldMap::Instance();
        map.freePlay = freePlay;
        map.questProgress = CWorldMap::kLastQuestLevel;
        map.Enter();
        map.Update(0.0f);
        RestorePerspective3D();
        map.Render();
    }

    CHighScores table;
};

struct Screen {
    const char* name; // of the reference picture
    const char* route; // how the game got there, when several routes lead to the page
    std::function<void()> draw;
    std::function<void()> leave = [] {}; // once it has been compared
    std::function<void()> reach = [] {}; // the way there, whose frames' texts are not the page's
};

void CompareWithReference(const char* name, const std::vector<unsigned char>& seen)
{
    const std::string reference = std::string(BARDWYN_REFERENCE_DIR) + "/" + name + ".png";
    if (std::getenv("BARDWYN_WRITE_REFERENCES")) {
        ASSERT_TRUE(WritePng(reference, seen)) << reference;
        return;
    }
    const std::vector<unsigned char> expected = ReadPng(reference);
    ASSERT_FALSE(expected.empty()) << "no reference picture " << reference;
    // Software rendering is exact from run to run; the tolerance allows for another
    // rasteriser's rounding at the edges of glyphs and pictures, not for a moved layout.
    size_t differing = 0;
    for (size_t i = 0; i < seen.size(); i += 3) {
        int most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(seen[i + c]) - int(expected[i + c])));
        differing += most > 40;
    }
    // A twentieth of a percent of the pixels: the loading page's title moved by 2 pixels
    // changes about 160 of them at this size, which half a percent (600) let through.
    const size_t allowed = seen.size() / 3 / 2000;
    if (differing > allowed) {
        const std::string actual = std::string(BARDWYN_SEEN_DIR) + "/" + name + ".seen.png";
        WritePng(actual, seen);
        ADD_FAILURE() << name << ": " << differing << " pixels differ from " << reference << " (" << allowed
                      << " allowed); the page as drawn is in " << actual
                      << ". A change meant to show: write the references with BARDWYN_WRITE_REFERENCES=1 and look at them.";
    }
}

TEST_F(PageScreensTest, EachPageMatchesItsReferenceAndItsTextsStayApartOnThePage)
{
    const Screen screens[] = {
        {"studio", "", [this] { DrawMenuPage(0, 1.5f); }},
        {"company", "", [this] { DrawMenuPage(1, 1.5f); }},
        {"main-menu", "", [this] { DrawMenuPage(menu::kMainMenuPage, 2.5f); }},
        {"options", "", [this] { DrawOptions(false); }},
        {"controls", "", [this] { DrawOptions(true); }, [this] { LeaveControls(); }},
        {"difficulty", "", [this] { DrawMenuPage(menu::kDifficultyPage, 1.5f); }},
        {"loading", "from the free-play list", [this] { DrawLoadingPage("Harrington", 14); }},
        {"loading", "after an act", [this] { DrawLoadingPage("Comic Sans MS", 28); }},
        {"loading", "from the quest map", [this] { DrawLoadingPage("Tahoma", 16); }},
        {"quest-map", "", [this] { DrawWorldMap(false); }},
        {"free-play", "", [this] { DrawWorldMap(true); }},
        {"act-picture", "", [this] { DrawActPicture(); }},
        {"act-subtitles", "", [this] { DrawActWithSubtitles(); }, [] { SubtitlesOff(); }},
        {"closing-card", "", [this] { DrawClosingCard(); }},
        {"score-breakdown", "", [this] { DrawResultPage(menu::kScoreInfoPage, false); }},
        {"initials-entry", "", [this] { DrawResultPage(menu::kVictoryPage, false); }},
        {"high-scores", "", [this] { DrawResultPage(menu::kVictoryPage, true); }},
        {"defeat", "", [this] { DrawResultPage(menu::kLosePage, true); }},
        // Last: they start the game object afresh, which loads every page again.
        {"credits", "", [this] { DrawCredits(); }, [] { CCredits::Instance().End(); }},
        {"song", "", [] { DrawSong(); }, [] { LeaveSong(); }, [] { PlaySong(false); }},
        {"pause", "over a song", [] { DrawSong(); }, [] { LeaveSong(); }, [] { PlaySong(true); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::string(screen.name) + " " + screen.route);
        screen.reach();
        std::vector<PrintedText> printed;
        CFont::RecordPrints(&printed);
        screen.draw();
        CFont::RecordPrints(nullptr);
        ExpectTextsApartOnThePage(screen.name, printed);
        CompareWithReference(screen.name, ScreenAtHalfSize());
        screen.leave();
    }
}

TEST_F(PageScreensTest, TheWidestFiguresOfASongStayApartOnTheResultPages)
{
    for (const int page : {menu::kScoreInfoPage, menu::kLosePage}) {
        SCOPED_TRACE(page);
        std::vector<PrintedText> printed;
        CFont::RecordPrints(&printed);
        DrawResultPage(page, true, SetLongSongFigures);
        CFont::RecordPrints(nullptr);
        ExpectTextsApartOnThePage("result page", printed);
    }
}

} // namespace
