/*
 * Prepares the shipped menu pages for a test: it fills the scratch folder from the generated data,
 * initialises the menu and loads the pages in table order. The same table supplies the script,
 * page number and expected button targets, so the loading and the checks cannot drift apart.
 */
#include "ui/ShippedMenuFixture.h"

#include <filesystem>

const std::vector<ShippedPage>& ShippedPages()
{
    static const std::vector<ShippedPage> pages = {
        {"Scripts/Studio.lua", 0, {"GAMECOMPANY"}},
        {"Scripts/GameCompany.lua", 1, {"MAIN"}},
        {"Scripts/Menu.lua", 3, {"NEWQUEST", "LOADQUEST", "FREEPLAY", "OPTIONS", "CREDITS", "EXIT"}},
        {"Scripts/Options.lua", 4, {"SOUND", "MUSIC", "VIDEO", "SUBTITLES", "CALIBRATEAUDIO", "CALIBRATEVIDEO", "CONTROLS", "MAIN"}},
        {"Scripts/Sound.lua", 5, {"SOUND", "MUSIC", "MAIN"}},
        {"Scripts/Difficulty.lua", 7, {"EASY", "MEDIUM", "HARD"}},
        {"Scripts/Score_Win.lua", 13, {"WORLDMAP", "RETRY", "MAIN"}},
        {"Scripts/Score_Lose.lua", 14, {"RETRY", "WORLDMAP", "MAIN"}},
        {"Scripts/Score_Info.lua", 12, {"NULL"}},
        {"Scripts/Test.lua", 16, {"MAIN"}},
        {"Scripts/LoadScreen1.lua", 8, {"GAME"}},
    };
    return pages;
}

void ShippedMenuTest::SetUp()
{
    MenuTest::SetUp();
    // A skip raised in the base set-up only returns from that function, so it has to be asked for
    // here.
    if (IsSkipped())
        return;
    const std::filesystem::path data = BARDWYN_DATA_DIR;
    if (!std::filesystem::exists(data / "Scripts/Menu.lua"))
        GTEST_SKIP() << "no generated data folder";
    std::filesystem::copy(data / "Scripts", scratch / "Scripts", std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(data / "Assets", scratch / "Assets");
    // Comes after the copy and the link, since the menu reaches its pictures and scripts through
    // the scratch folder.
    menu.Initialize(800, 600);
    for (const ShippedPage& page : ShippedPages())
        menu.LoadPage(page.script, page.page);
}
