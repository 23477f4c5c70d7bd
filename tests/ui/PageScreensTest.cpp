// Every page of the game at 800 by 600, drawn from the shipped data on the offscreen GL
// context: each is compared with its reviewed reference picture (tests/reference/NAME.png,
// kept at half size) within a tolerance, so that a layout that moves fails; and no text of a
// page reaches outside the page or overlaps another text, by the boxes of the glyphs drawn.
//
// BARDWYN_WRITE_REFERENCES=1 writes the pictures instead of comparing; look at each one
// before committing it. A failing comparison leaves the picture it saw beside the build.
#include "ui/MenuTestSupport.h"

#include "game/Game.h"
#include "input/Guitar.h"
#include "media/Font.h"
#include "quest/WorldMap.h"
#include "scene/GLState.h"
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

struct ShippedPage {
    const char* script;
    int page;
};
constexpr ShippedPage kShippedPages[] = {
    {"Scripts/Studio.lua", 0},     {"Scripts/GameCompany.lua", 1}, {"Scripts/Menu.lua", 3},
    {"Scripts/Options.lua", 4},    {"Scripts/Sound.lua", 5},       {"Scripts/Difficulty.lua", 7},
    {"Scripts/Score_Win.lua", 13}, {"Scripts/Score_Lose.lua", 14}, {"Scripts/Score_Info.lua", 12},
    {"Scripts/Test.lua", 16},      {"Scripts/LoadScreen1.lua", 8},
};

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

class PageScreensTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        if (IsSkipped())
            return;
        const std::filesystem::path data = BARDWYN_DATA_DIR;
        if (!std::filesystem::exists(data / "Scripts/Menu.lua"))
            GTEST_SKIP() << "no generated data folder";
        for (const char* folder : {"Assets", "Scripts"})
            std::filesystem::create_directory_symlink(data / folder, scratch / folder);
        menu.Initialize(kWidth, kHeight); // the menu's own pictures, from the shipped data
        for (const ShippedPage& page : kShippedPages)
            menu.LoadPage(page.script, page.page);
        CWorldMap::Instance().Initialize();
        CWorldMap::Instance().difficulty = 0;
    }
    void TearDown() override
    {
        CFont::RecordPrints(nullptr);
        if (!IsSkipped()) {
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
        g_currentPage = page;
        RunFor(settleSeconds, 0.05f);
        SetPixelProjection(kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        menu.Render();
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
};

struct Screen {
    const char* name;
    std::function<void()> draw;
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
    const size_t allowed = seen.size() / 3 / 200; // half a percent of the pixels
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
        {"studio", [this] { DrawMenuPage(0, 1.5f); }},
        {"main-menu", [this] { DrawMenuPage(menu::kMainMenuPage, 2.5f); }},
        {"difficulty", [this] { DrawMenuPage(menu::kDifficultyPage, 1.5f); }},
        {"loading",
         [this] {
             menu.instructionPage = 0;
             menu.loading = false;
             DrawMenuPage(menu::kLoadingPage, 1.5f, "Harrington", 14); // from the free-play list
         }},
        {"quest-map", [this] { DrawWorldMap(false); }},
        {"free-play", [this] { DrawWorldMap(true); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        std::vector<PrintedText> printed;
        CFont::RecordPrints(&printed);
        screen.draw();
        CFont::RecordPrints(nullptr);
        ExpectTextsApartOnThePage(screen.name, printed);
        CompareWithReference(screen.name, ScreenAtHalfSize());
    }
}

} // namespace
