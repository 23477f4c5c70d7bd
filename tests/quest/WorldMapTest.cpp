/*
 * Drives the world map the way the game does, for both the quest map and the free-play list: a
 * list is written, Enter reads it, key taps go through map frames, and Render is judged by reading
 * pixels back. Enter builds the entries and their scene markers and sets the selection, so tests
 * set progress, difficulty and mode before it and the selection after it. Confirm leads to a
 * cutscene or the loading page, Back to the main menu. The map, scene registry, font and cutscene
 * are shared singletons, so what one case leaves behind can reach the next.
 */
#include "WorldMapFixture.h"

#include "game/Game.h"
#include "media/Font.h"
#include "platform/FileSystem.h"
#include "rhythm/ChartBytes.h"
#include "rhythm/HighScores.h"
#include "scene/GLState.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"
#include "media/TextureManager.h"
#include "support/GLContext.h"
#include "ui/Cutscene.h"
#include "ui/MenuPages.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// The order matters: progress 0, 1 and 2 each open one more entry, and the second field is the
// name by which confirm picks an act.
const std::vector<ListedLevel> kQuest = {
    {"Ale", "Tavern", 1.0f, -0.5f},
    {"Leaves", "Forest", -2.0f, 0.25f},
    {"Embers", "Volcano", 0.5f, 1.5f},
};

TEST_F(WorldMapTest, QuestMapOffersTheWonLevelsAndOneMoreAndWrapsTheSelection)
{
    struct Tap {
        SDL_Scancode key;
        int selected;
    };
    struct Case {
        int progress;
        size_t markers;
        std::vector<Tap> taps;
    };
    // Progress 2 gives three markers. Down goes 0, 1, 2 and wraps to 0, and Up from there wraps to
    // 2. With a single marker both keys stay on 0.
    const Case cases[] = {
        {0, 1, {{SDL_SCANCODE_UP, 0}, {SDL_SCANCODE_DOWN, 0}}},
        {2, 3, {{SDL_SCANCODE_DOWN, 1}, {SDL_SCANCODE_DOWN, 2}, {SDL_SCANCODE_DOWN, 0}, {SDL_SCANCODE_UP, 2}}},
    };
    WriteQuestList(kQuest);
    for (const Case& c : cases) {
        map.questProgress = c.progress;
        map.Enter();
        EXPECT_EQ(map.Levels().size(), c.markers);
        // The second case also shows that entering again replaces the old markers: three are in
        // the scene, not the one before plus three.
        EXPECT_EQ(CSceneRegistry::Instance().SceneList().size(), c.markers);
        EXPECT_EQ(map.LastLevel(), c.progress);
        for (const Tap& tap : c.taps) {
            MapTap(tap.key);
            EXPECT_EQ(map.selectedLevel, tap.selected) << "progress " << c.progress;
        }
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(WorldMapTest, EntriesKeepTheirLinesWithTheChartOfTheDifficulty)
{
    const std::string longScene = "Assets/Model/Levels/" + std::string(56, 's') + ".m3d"; // 80 characters
    ASSERT_EQ(longScene.size(), 80u);
    WriteQuestList({{"Ale", "Tavern", 1.5f, -2.25f, longScene}});
    const char* charts[] = {"Songs/Ale_easy.abc", "Songs/Ale_medium.abc", "Songs/Ale_hard.abc"};
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        map.difficulty = difficulty;
        map.Enter();
        ASSERT_EQ(map.Levels().size(), 1u);
        const LevelEntry& entry = map.Levels()[0];
        // The list names three charts for each level, and the difficulty picks which one the entry
        // keeps.
        EXPECT_STREQ(entry.chartPath, charts[difficulty]);
        EXPECT_STREQ(entry.title, "Ale");
        EXPECT_STREQ(entry.performer, "The Ale Band");
        EXPECT_STREQ(entry.levelName, "Tavern");
        EXPECT_STREQ(entry.musicPath, "Assets/Sounds/Songs/Ale.ogg");
        // A scene path of 80 characters is cut to 69 and the entry stays. A title that is too long
        // ends the list instead, as a later test shows.
        EXPECT_EQ(std::string(entry.scenePath), longScene.substr(0, 69));
        EXPECT_STREQ(entry.info.infoPath, "Scripts/Ale.info");
        // The list gives x and z only; y is 0.
        EXPECT_EQ(entry.position, (Vec3{1.5f, 0.0f, -2.25f}));
        ASSERT_NE(entry.marker, nullptr);
        EXPECT_EQ(entry.marker->Transform().Translation(), entry.position);
        EXPECT_NE(entry.marker->Texture(), 0u);
        EXPECT_EQ(entry.marker->Texture(), CTextureManager::Instance().GetTexture(entry.markerTextureIndex));
        EXPECT_EQ(CSceneRegistry::Instance().Mesh(entry.markerMeshIndex)->Positions().size(), 4u);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(WorldMapTest, MarkersRestAndPulseWithinTheirBounds)
{
    // Both entries use the same marker mesh, so the different scales come from the entries and not
    // from the model. Forest rests at 0.05 and Tavern at 0.2.
    WriteQuestList({{"Leaves", "Forest"}, {"Ale", "Tavern"}});
    map.questProgress = 1;
    map.Enter();
    const auto& levels = map.Levels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_FLOAT_EQ(MarkerScale(levels[0]), 0.05f);
    EXPECT_FLOAT_EQ(MarkerScale(levels[1]), 0.2f);

    const auto pulseRange = [&](const LevelEntry& entry) {
        // The starting values lie outside the scales expected here, so the first frame replaces
        // both.
        float low = 1.0f, high = 0.0f;
        // 400 frames of 0.05 s make 20 s, enough for the pulse to reach both ends. The exact
        // comparisons below hold only if the scale stops at its bounds and does not overshoot by
        // part of a frame.
        for (int frame = 0; frame < 400; ++frame) {
            MapFrame(0.05f);
            low = std::min(low, MarkerScale(entry));
            high = std::max(high, MarkerScale(entry));
        }
        return std::pair{low, high};
    };
    const auto [forestLow, forestHigh] = pulseRange(levels[0]);
    EXPECT_FLOAT_EQ(forestLow, 0.07f);
    EXPECT_FLOAT_EQ(forestHigh, 0.1f);
    EXPECT_FLOAT_EQ(MarkerScale(levels[1]), 0.2f) << "only the selected marker pulses";

    MapTap(SDL_SCANCODE_DOWN);
    EXPECT_FLOAT_EQ(MarkerScale(levels[0]), 0.05f) << "the marker left behind rests";
    const auto [low, high] = pulseRange(levels[1]);
    EXPECT_FLOAT_EQ(low, 0.25f);
    EXPECT_FLOAT_EQ(high, 0.35f);
    MapTap(SDL_SCANCODE_UP);
    EXPECT_FLOAT_EQ(MarkerScale(levels[1]), 0.2f);
    // Scaling must leave the translation alone, or a pulsing marker would drift from its place on
    // the map.
    EXPECT_EQ(levels[1].marker->Transform().Translation(), levels[1].position);
}

TEST_F(WorldMapTest, ConfirmPlaysTheActOfTheLevelOrOpensTheLoadingPage)
{
    struct Case {
        bool freePlay;
        const char* levelName;
        bool act;
        float eyeZ; // after the act's first command
    };
    // The act is found by the exact level name, so a lower-case forest has none. Free play skips
    // the act even for a name that has one.
    const Case cases[] = {
        {false, "Tavern", true, 1.9f - 1.0f},
        {false, "Forest", true, 1.9f - 2.0f},
        {false, "Volcano", true, 1.9f - 3.0f},
        {false, "Meadow", false, 0.0f},
        {false, "forest", false, 0.0f},
        {true, "Forest", false, 0.0f},
    };
    // Each script zooms by its own number, so the camera tells which one ran: act 2 leaves the eye
    // at 1.9 - 2.0 = -0.1.
    for (int act = 1; act <= 3; ++act)
        WriteFile("Scripts/Act" + std::to_string(act) + ".txt", "ZoomSet " + std::to_string(act) + "\n");
    for (const Case& c : cases) {
        WriteLevelList(c.freePlay ? "Scripts/FreeMode.txt" : "Scripts/worldmap.txt", "1", {{"Song", c.levelName}});
        map.freePlay = c.freePlay;
        map.Enter();
        // Put back before each tap, so that a page or state left by the case before cannot pass
        // for this one's result.
        menu.loading = false;
        g_currentPage = 9;
        TheGame().state = kStateWorldMap;
        MapTap(SDL_SCANCODE_A);
        EXPECT_TRUE(CSceneRegistry::Instance().SceneList().empty()) << c.levelName;
        EXPECT_EQ(map.Levels().size(), 1u) << "the entry stays for the level loader";
        if (c.act) {
            EXPECT_EQ(TheGame().state, kStateCutscene) << c.levelName;
            // Confirm only starts the cutscene; the script's first command takes effect in this
            // update.
            CCutscene::Instance().Update(0.01f);
            EXPECT_FLOAT_EQ(CCutscene::Instance().camera.eye.z, c.eyeZ) << c.levelName;
            // The cutscene is shared, so it is closed before the next case starts another.
            CCutscene::Instance().Shutdown();
        } else {
            EXPECT_EQ(TheGame().state, kStateMenu) << c.levelName;
            EXPECT_EQ(g_currentPage, 8) << c.levelName;
            EXPECT_TRUE(menu.loading) << c.levelName;
            EXPECT_GE(menu.instructionPage, 0);
            EXPECT_LE(menu.instructionPage, 2);
        }
    }
}

TEST_F(WorldMapTest, EmptyListsAreNamedAndTheMapGoesBackToTheMainMenu)
{
    struct Case {
        const char* name;
        bool freePlay;
        int difficulty;
        const char* countLine; // free-play list; none: no file
    };
    // The last case has a full quest list, but there is no chart line for difficulty 3, so no
    // entry can be made.
    const Case cases[] = {
        {"missing quest list", false, 0, nullptr},
        {"missing free-play list", true, 0, nullptr},
        {"free play with a count of 0", true, 0, "0"},
        {"negative count", true, 0, "-4"},
        {"difficulty out of range", false, 3, nullptr},
    };
    for (const Case& c : cases) {
        // Lists written for an earlier case would otherwise be read by the cases that need a
        // missing file.
        std::filesystem::remove_all("Scripts");
        if (c.countLine)
            WriteLevelList("Scripts/FreeMode.txt", c.countLine, kQuest);
        if (c.difficulty != 0)
            WriteQuestList(kQuest);
        map.freePlay = c.freePlay;
        map.difficulty = c.difficulty;
        messages.clear();
        map.Enter();
        EXPECT_TRUE(map.Levels().empty()) << c.name;
        // The last level is the number of entries less one, so an empty map gives -1.
        EXPECT_EQ(map.LastLevel(), -1) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        const char* list = c.freePlay ? "Scripts/FreeMode.txt" : "Scripts/worldmap.txt";
        EXPECT_NE(messages[0].find(list), std::string::npos) << messages[0];
        // Nothing to choose: the first frame of the map leaves for the main menu, whatever is pressed.
        TheGame().state = kStateWorldMap;
        g_currentPage = 9;
        // Confirm is the hardest key to pass here: it would start the selected entry, and there is
        // none.
        MapTap(SDL_SCANCODE_A);
        EXPECT_EQ(TheGame().state, kStateMenu) << c.name;
        EXPECT_EQ(g_currentPage, 3) << c.name;
        EXPECT_EQ(map.selectedLevel, 0) << c.name;
    }
}

TEST_F(WorldMapTest, ListsGiveNoMoreLevelsThanTheFileHolds)
{
    std::vector<ListedLevel> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back({"Song" + std::to_string(i), "Stage"});
    struct Case {
        const char* name;
        std::string countLine;
        std::vector<ListedLevel> levels;
        size_t expected;
    };
    // The count is an upper limit, and the entries found decide the rest: a count of 1000000 over
    // three levels gives 3. A title of 30 characters in the second entry ends the reading, so only
    // the first remains and the sound third one is not reached. A count line of 30 digits gives no
    // levels at all.
    const Case cases[] = {
        {"count as written", "12", twelve, 12},
        {"fewer than written", "5", twelve, 5},
        {"count beyond the file", "1000000", kQuest, 3},
        {"title longer than 29", "3", {kQuest[0], {std::string(30, 't'), "Forest"}, kQuest[2]}, 1},
        {"count line longer than 29", std::string(30, '1'), kQuest, 0},
    };
    for (const Case& c : cases) {
        WriteLevelList("Scripts/FreeMode.txt", c.countLine, c.levels);
        map.freePlay = true;
        map.Enter();
        EXPECT_EQ(map.Levels().size(), c.expected) << c.name;
        EXPECT_EQ(map.LastLevel(), static_cast<int>(c.expected) - 1) << c.name;
        EXPECT_EQ(CSceneRegistry::Instance().SceneList().size(), c.expected) << c.name;
    }

    // A list cut short inside its second level keeps the first.
    std::vector<unsigned char> list;
    WriteQuestList(kQuest);
    ASSERT_TRUE(platform::ReadWholeFile("Scripts/worldmap.txt", list));
    const std::string text(list.begin(), list.end());
    size_t cut = 0;
    // Steps past 19 line ends: the count line, the twelve lines of the first level and six of the
    // second.
    for (int line = 0; line < 1 + 12 + 6; ++line)
        cut = text.find('\n', cut) + 1;
    WriteFile("Scripts/worldmap.txt", text.substr(0, cut));
    map.freePlay = false;
    // Progress allows three levels, so the single entry below is due to the cut file and not to
    // the quest.
    map.questProgress = 2;
    map.Enter();
    ASSERT_EQ(map.Levels().size(), 1u);
    EXPECT_STREQ(map.Levels()[0].levelName, "Tavern");
    // Only the list that gave no level at all was named.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Scripts/FreeMode.txt"), std::string::npos) << messages[0];
}

TEST_F(WorldMapTest, DamagedSaveNeverSelectsBeyondTheList)
{
    // Difficulty 9 and progress 16, both beyond their ranges; loading brings each down to 2.
    const unsigned char save[] = {9, 0, 0, 0, 0x10, 0, 0, 0};
    platform::WriteFileAtomically("Status.sav", save, sizeof save);
    WriteQuestList({kQuest[0], kQuest[1]});
    map.LoadStatus();
    EXPECT_EQ(map.difficulty, 2);
    EXPECT_EQ(map.questProgress, 2);
    // Progress 2 would offer three levels, but the list holds two. The wrap must go by the entries
    // read: Up from 0 gives 1, not 2. Loading has already entered the map, so no Enter is called
    // here.
    ASSERT_EQ(map.Levels().size(), 2u);
    EXPECT_STREQ(map.Levels()[1].chartPath, "Songs/Leaves_hard.abc");
    MapTap(SDL_SCANCODE_UP);
    EXPECT_EQ(map.selectedLevel, 1);
    MapTap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(map.selectedLevel, 0);
}

// The free-play list's title column, below its heading.
constexpr int kTitleLeft = 60, kTitleRight = 290, kBelowHeading = 225;

// Rows and columns of the pixels in the title column that are not the white of the
// free-play picture.
struct Ink {
    // Red pixels are counted in both numbers, so red above 0 implies count above 0.
    int count = 0, red = 0;
    // Stays -1 when no ink is found. Rows are counted from the top, so the lowest row on screen
    // has the largest y.
    int lowestRow = -1;
};

Ink InkOnScreen()
{
    Ink ink;
    for (int y = kBelowHeading; y < 500; ++y)
        for (int x = kTitleLeft; x < kTitleRight; ++x) {
            const testsupport::Pixel p = testsupport::ReadPixel(x, y);
            // Red text is still ink by this test, because its green is low.
            if (p.r > 200 && p.g > 200)
                continue;
            ++ink.count;
            // The margin of 30 keeps grey edge pixels, whose red and green are close, from
            // counting as red.
            ink.red += p.r > p.g + 30;
            ink.lowestRow = std::max(ink.lowestRow, y);
        }
    return ink;
}

TEST_F(WorldMapTest, FreePlayListShowsFiveTitlesOnEitherSideOfTheSelection)
{
    struct Case {
        int titled; // the only entry with a title
        bool shown;
        bool red;
        int baseline; // screen row of the title's baseline
    };
    // The selection is entry 3, its baseline at y = 330, the others 18 pixels a step from it,
    // all in one column.
    const Case cases[] = {
        {0, true, false, 276}, {3, true, true, 330}, {8, true, false, 420}, {9, false, false, 0}, {11, false, false, 0},
    };
    for (const Case& c : cases) {
        // The other titles are empty, so all ink in the column belongs to the one entry under
        // test.
        std::vector<ListedLevel> levels(12, ListedLevel{"", "Stage"});
        // Capital X has no part below the baseline, so its lowest inked row can be compared with
        // the baseline.
        levels[static_cast<size_t>(c.titled)].title = "XXXXXXXX";
        WriteLevelList("Scripts/FreeMode.txt", "12", levels);
        map.freePlay = true;
        map.Enter();
        ASSERT_EQ(map.Levels().size(), 12u);
        // Set after Enter, which chooses the selection itself.
        map.selectedLevel = 3;
        RestorePerspective3D();
        map.Render();
        const Ink ink = InkOnScreen();
        EXPECT_EQ(ink.count > 0, c.shown) << "entry " << c.titled;
        EXPECT_EQ(ink.red > 0, c.red) << "entry " << c.titled;
        if (c.shown) {
            EXPECT_NEAR(ink.lowestRow, c.baseline, 4) << "entry " << c.titled;
        }
    }
}


// The runs of screen rows with ink (not the white of the free-play picture) between x0 and x1.
int InkBands(int x0, int x1, int y0 = 100)
{
    int bands = 0;
    bool previousRowInked = false;
    for (int y = y0; y < 500; ++y) {
        bool inked = false;
        // One inked pixel settles the row, so the scan stops there.
        for (int x = x0; x < x1 && !inked; ++x) {
            const testsupport::Pixel p = testsupport::ReadPixel(x, y);
            inked = !(p.r > 200 && p.g > 200);
        }
        // A band is counted where an inked row follows a blank one. Two titles that touch
        // therefore count as one, and the total falls short.
        bands += inked && !previousRowInked;
        previousRowInked = inked;
    }
    return bands;
}

TEST_F(WorldMapTest, FreePlayTitlesWithAscendersAndDescendersKeepApart)
{
    // Entry 3 selected: three titles above it, five below, each row to itself.
    std::vector<ListedLevel> levels(12, ListedLevel{"Whispering Hollyhock", "Stage"});
    WriteLevelList("Scripts/FreeMode.txt", "12", levels);
    // Both fonts differ from each other in size, so a list that drew with the font it found would
    // change its row heights. At 18 pixels a row, tall letters would run together.
    for (const auto& [face, height] : {std::pair{"Comic Sans MS", 28}, std::pair{"Tahoma", 14}}) {
        CFont::Instance().Create(face, height, 0); // what the screen before left
        map.freePlay = true;
        map.Enter();
        map.selectedLevel = 3;
        RestorePerspective3D();
        map.Render();
        // Three rows above the selection, the selection and five below make nine; this scan starts
        // higher up and takes in the heading as a tenth band.
        EXPECT_EQ(InkBands(kTitleLeft, kTitleRight), 10) << "the heading and nine rows, after " << face << " " << height;
        EXPECT_EQ(InkBands(40, 760, kBelowHeading), 9) << "every column on its row, after " << face << " " << height;
    }
}

TEST_F(WorldMapTest, QuestMapInfoLinesTakeTheMapsFontWhateverScreenCameBefore)
{
    WriteQuestList({{"Ale", "Tavern", 0.0f, 0.0f}});
    WriteTarga("Assets/Images/Menu/Wood.tga", 0x402010FFu); // the white lines show on dark wood
    // The picture was loaded when SetUp started the map, so the map is started again to read the
    // new one.
    map.Shutdown();
    map.Initialize();
    const auto infoLines = [&](const char* face, int height) {
        // Stands in for the screen before: the shared font is changed first, and Enter has to set
        // the map's own.
        CFont::Instance().Create(face, height, 0);
        map.Enter();
        RestorePerspective3D();
        map.Render();
        std::vector<uint32_t> pixels;
        for (int y = 540; y < 600; ++y)
            for (int x = 0; x < 380; ++x) {
                const testsupport::Pixel p = testsupport::ReadPixel(x, y);
                // Packed as 0xRRGGBB, so white text is 0xFFFFFF in the count below.
                pixels.push_back((uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b);
            }
        return pixels;
    };
    const std::vector<uint32_t> fromTheMenu = infoLines("Tahoma", 16);
    // Without this, equal pictures with no text in them would pass the comparisons that follow.
    ASSERT_GT(std::count(fromTheMenu.begin(), fromTheMenu.end(), 0xFFFFFFu), 100) << "the info lines are printed";
    for (const auto& [face, height] : {std::pair{"Comic Sans MS", 28}, std::pair{"Harrington", 20}, std::pair{"Tahoma", 14}})
        EXPECT_EQ(infoLines(face, height), fromTheMenu) << "after " << face << " " << height;
}


TEST_F(WorldMapTest, QuestMapShowsItsPicturesUnfoggedAndTheMarkers)
{
    WriteQuestList({{"Ale", "Tavern", 0.0f, 0.0f}});
    map.Enter();
    EnableSceneFog(); // the fog the game starts with
    RestorePerspective3D();
    map.Render();
    // One point on the lower part of the screen and two on the upper. The pictures are pure white,
    // so any fog colour mixed in would show as less than 255.
    for (const auto& [x, y] : {std::pair{400, 480}, std::pair{150, 150}, std::pair{650, 150}}) {
        const testsupport::Pixel p = testsupport::ReadPixel(x, y);
        EXPECT_EQ(int{p.r}, 255) << x << "," << y;
        EXPECT_EQ(int{p.b}, 255) << x << "," << y;
    }
    int markerPixels = 0;
    // Every second pixel in each direction is enough to find a marker and cuts the reads to a
    // quarter.
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2) {
            const testsupport::Pixel p = testsupport::ReadPixel(x, y);
            // The exact colour of the marker's texture, so a marker tinted by light or fog would
            // not be counted.
            markerPixels += p.r == 0x20 && p.g == 0x40 && p.b == 0xC0;
        }
    EXPECT_GT(markerPixels, 0);
    EXPECT_TRUE(glIsEnabled(GL_FOG)) << "the fog is switched on again for the screens after";
}


TEST_F(WorldMapTest, QuestMapHintsShowInTheirOwnColours)
{
    struct Case {
        const char* picture;
        int x, y; // the middle of the hint on screen
        uint32_t rgb;
    };
    const Case cases[] = {
        {"select", 480, 556, 0x30C060u}, {"back", 670, 556, 0xC08020u}, {"updown", 578, 55, 0x2060E0u},
    };
    // The shift makes room for a full alpha byte: 0x30C060 becomes 0x30C060FF. Each hint has its
    // own colour, so two pictures in swapped places would fail.
    for (const Case& c : cases)
        WriteTarga(std::string("Assets/Images/Menu/") + c.picture + ".tga", (c.rgb << 8) | 0xFFu);
    // The hints belong to the menu, which has to be started again to load the pictures just
    // written.
    menu.Shutdown();
    menu.Initialize(800, 600);
    WriteQuestList({{"Ale", "Tavern", 0.0f, 0.0f}});
    map.Enter();
    RestorePerspective3D();
    map.Render();
    for (const Case& c : cases) {
        const testsupport::Pixel p = testsupport::ReadPixel(c.x, c.y);
        EXPECT_EQ((uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b, c.rgb) << c.picture;
    }
}


TEST_F(WorldMapTest, StartingALevelHandsTheSelectedEntryToTheLevelLoader)
{
    WriteQuestList(kQuest);
    map.questProgress = 2;
    map.Enter();
    map.selectedLevel = 1;
    g_currentPage = 8; // behind the loading page the loader leaves the state alone
    TheGame().state = kStateLoading;
    // Same order as on confirm: the markers leave the scene while the entries stay for the loader
    // to read.
    map.UnloadMarkers();
    const auto chart = charttest::ChartBytes({ChartNote{0, 1000.0f, 0.0f, 0}});
    std::filesystem::create_directories("Songs");
    // The list names an .abc chart, but the file on disk has the extension .kzb; the loader
    // changes the extension in the entry's own path.
    ASSERT_TRUE(platform::WriteFileAtomically("Songs/Leaves_easy.kzb", chart.data(), chart.size()));
    EXPECT_TRUE(map.StartSelectedLevel());
    CGame& game = TheGame();
    EXPECT_STREQ(game.levelName, "Forest");
    EXPECT_STREQ(map.Levels()[1].chartPath, "Songs/Leaves_easy.hss") << "the loader's extensions, in place";
    // Only the selected entry's path is changed.
    EXPECT_STREQ(map.Levels()[0].chartPath, "Songs/Ale_easy.abc");
    EXPECT_EQ(game.state, kStateLoading);
    // The started level lives in the shared game and scene registry, so battle, song, textures,
    // scene and models are all let go before the map is entered again.
    game.battle.Reset();
    game.noteTrack.ClearSong();
    game.noteTrack.ReleaseTextures();
    CSceneRegistry::Instance().ClearScene();
    CSceneRegistry::Instance().ClearModels();

    // Without levels there is nothing to start.
    std::filesystem::remove("Scripts/worldmap.txt");
    map.Enter();
    // A marker value: if it is still there after the call, the refused start did not touch the
    // game.
    std::strcpy(game.levelName, "none");
    EXPECT_FALSE(map.StartSelectedLevel());
    EXPECT_STREQ(game.levelName, "none");
    game.state = kStateMenu;
}


TEST_F(WorldMapTest, ConfirmAndBackInOneFrameStartTheActOnly)
{
    // The act opens with a wait, so the cutscene is still running when the state is checked after
    // the second frame.
    WriteFile("Scripts/Act1.txt", "Wait 10\n");
    WriteQuestList(kQuest);
    map.Enter();
    TheGame().state = kStateWorldMap;
    g_currentPage = 9;
    PressKey(SDL_SCANCODE_A);
    PressKey(SDL_SCANCODE_S);
    // Both keys go down in the same frame. Confirm wins: Back would have set page 3, but the page
    // is still 9.
    MapFrame();
    ReleaseKey(SDL_SCANCODE_A);
    ReleaseKey(SDL_SCANCODE_S);
    MapFrame(0.0f);
    EXPECT_EQ(TheGame().state, kStateCutscene);
    EXPECT_EQ(g_currentPage, 9);
    CCutscene::Instance().Shutdown();
}

TEST_F(WorldMapTest, FreePlayRowsShowTheFiguresAndTheListComesBackOnTheSongPlayed)
{
    const std::vector<ListedLevel> songs = {{"Ale", "Tavern"}, {"Leaves", "Forest"}, {"Embers", "Volcano"}};
    WriteLevelList("Scripts/FreeMode.txt", "3", songs);
    std::filesystem::create_directories("Songs");
    // Leaves: two notes, the last held to 65.5 s, and a table whose best is 777.
    const auto chart = charttest::ChartBytes({ChartNote{0, 1000.0f, 0.0f, 0}, ChartNote{1, 64000.0f, 150.0f, 0}});
    ASSERT_TRUE(platform::WriteFileAtomically("Songs/Leaves_easy.kzb", chart.data(), chart.size()));
    CHighScores table;
    table.Insert("ABC", 777);
    table.Insert("XYZ", 42);
    // The score table shares the chart's name with another extension, which is how the row finds
    // its best score.
    ASSERT_TRUE(table.Save("Songs/Leaves_easy.hss"));

    map.freePlay = true;
    map.Enter();
    ASSERT_EQ(map.Levels().size(), 3u);
    // A missing chart leaves the row in the list with a length of 0.
    EXPECT_EQ(map.Levels()[0].figures.lengthSeconds, 0) << "no chart";
    EXPECT_EQ(map.Levels()[1].figures.lengthSeconds, 66);
    EXPECT_EQ(map.Levels()[1].figures.rating, 1);
    EXPECT_EQ(map.Levels()[1].figures.bestScore, 777u);
    EXPECT_EQ(map.selectedLevel, 0);

    // Leaves is started; the list comes back on it (after a song, the pause menu or a result
    // page), until Back leaves for the main menu.
    TheGame().state = kStateWorldMap;
    g_currentPage = 9;
    MapTap(SDL_SCANCODE_DOWN);
    // Confirm is what makes the list remember the song; moving the selection alone is not tested
    // here.
    MapTap(SDL_SCANCODE_A);
    EXPECT_EQ(g_currentPage, 8);
    map.Enter();
    EXPECT_EQ(map.selectedLevel, 1);
    TheGame().state = kStateWorldMap;
    // Back forgets the song, so the next Enter starts from the first row.
    MapTap(SDL_SCANCODE_S);
    EXPECT_EQ(g_currentPage, 3);
    map.Enter();
    EXPECT_EQ(map.selectedLevel, 0);

    // The quest map always opens on its first level.
    MapTap(SDL_SCANCODE_DOWN);
    MapTap(SDL_SCANCODE_DOWN);
    // Entry 2 is now the song to come back to, and the quest map must not take it over.
    MapTap(SDL_SCANCODE_A);
    map.freePlay = false;
    WriteQuestList(kQuest);
    // With all three levels open, 2 would be a valid selection, so the 0 below is a fresh start
    // and not a limit.
    map.questProgress = 2;
    map.Enter();
    EXPECT_EQ(map.selectedLevel, 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
