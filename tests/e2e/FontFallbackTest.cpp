// The game on a machine whose font configuration finds no font at all: a fallback face is
// used, one message names the face asked for and the file drawn instead, and the main menu
// shows its labels in it.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "ui/MenuPage.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The main menu page drawn once more into the back buffer, read back as RGBA.
std::vector<unsigned char> DrawMainMenu()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CMenuSystem::Instance().Render();
    std::vector<unsigned char> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int differing = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

TEST(Fonts, WithNoFontFoundAFallbackFaceIsNamedAndTheMainMenuShowsItsLabels)
{
    // A configuration of no font folder at all, read when fontconfig first starts (in this
    // process: each end-to-end test has its own).
    const std::filesystem::path conf =
        std::filesystem::temp_directory_path() / ("bardwyn-no-fonts-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                           "<fontconfig><cachedir>" << (conf.string() + ".cache") << "</cachedir></fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);

    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    std::filesystem::remove(conf);
    std::filesystem::remove_all(conf.string() + ".cache");

    // One message a face (the splash pages' and the menu's), each naming the fallback file.
    std::vector<std::string> fontMessages;
    for (const std::string& message : session.Messages())
        if (message.find("No font was found") != std::string::npos)
            fontMessages.push_back(message);
    ASSERT_FALSE(fontMessages.empty()) << "no message about the missing fonts";
    EXPECT_EQ(fontMessages.size(), session.Messages().size()) << "nothing else went wrong";
    bool namedHarrington = false;
    for (const std::string& message : fontMessages) {
        EXPECT_NE(message.find(".ttf instead"), std::string::npos) << "the fallback file is named: " << message;
        namedHarrington = namedHarrington || message.find("\"Harrington\"") != std::string::npos;
    }
    EXPECT_TRUE(namedHarrington) << "the main menu's face is named";

    // The labels are drawn: the page with them differs from the page with empty labels by
    // the ink of the text.
    MenuPage* mainMenu = CMenuSystem::Instance().Page(menu::kMainMenuPage);
    ASSERT_NE(mainMenu, nullptr);
    ASSERT_GE(mainMenu->buttons.size(), 4u);
    const std::vector<unsigned char> withLabels = DrawMainMenu();
    std::vector<MenuButton> buttons = mainMenu->buttons;
    for (MenuButton& button : mainMenu->buttons)
        button.label.clear();
    const std::vector<unsigned char> withoutLabels = DrawMainMenu();
    mainMenu->buttons = buttons;
    EXPECT_GT(DifferingPixels(withLabels, withoutLabels), 100 * static_cast<int>(buttons.size()))
        << "the labels show in the fallback face";

    ASSERT_TRUE(steps::Choose(session, "Exit"));
    session.RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(session.Close(), 0);
}

} // namespace
