#include "ui/MenuSystem.h"

#include "app/GammaRamp.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "media/ScriptSandbox.h"
#include "media/TextureFile.h"
#include "platform/MessageBox.h"
#include "rhythm/PlayerStats.h"
#include "ui/MenuPages.h"
#include "ui/MenuScriptFunctions.h"
#include "ui/MenuSystemInternal.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Overlay pictures in the order they are loaded into slots 17 to 22.
constexpr const char* kOverlayPictures[] = {
    "Assets/Images/Menu/Glow.tga",     "Assets/Images/Menu/select.tga", "Assets/Images/Menu/back.tga",
    "Assets/Images/Menu/continue.tga", "Assets/Images/Menu/updown.tga", "Assets/Images/Menu/enter.tga",
};

// The main menu the game shows when its script gives no buttons: without it a damaged data
// folder would leave the player on a page with nothing to choose, not even Exit.
const MenuButton kBuiltInMainMenu[] = {
    {"New Quest", "NEWQUEST", 100, 200},   {"Continue Quest", "LOADQUEST", 100, 245},
    {"Free Play", "FREEPLAY", 100, 290},   {"Options", "OPTIONS", 100, 335},
    {"Credits", "CREDITS", 100, 380},      {"Exit", "EXIT", 100, 425},
};

// A main menu left without buttons by a failed script gets the built-in ones.
void RepairFailedPage(MenuPage& page, int number)
{
    if (number != menu::kMainMenuPage || !page.buttons.empty())
        return;
    page.buttons.assign(std::begin(kBuiltInMainMenu), std::end(kBuiltInMainMenu));
    platform::ShowMessageBox("The main menu script " + page.scriptPath +
                                 " gave the menu no buttons; the game's own main menu is shown.",
                             "Damaged data", platform::MessageIcon::Warning);
}

// Moves value toward 0 by step without passing it.
float TowardZero(float value, float step)
{
    if (value > 0.0f)
        return value > step ? value - step : 0.0f;
    if (value < 0.0f)
        return -value > step ? value + step : 0.0f;
    return 0.0f;
}

} // namespace

CMenuSystem& CMenuSystem::Instance()
{
    static CMenuSystem menu;
    return menu;
}

MenuPage* CMenuSystem::Page(int number)
{
    if (number < 0 || number >= static_cast<int>(pages.size()))
        return nullptr;
    return pages[static_cast<size_t>(number)].get();
}

MenuPage* CMenuSystem::CurrentPage() { return Page(g_currentPage); }

void CMenuSystem::SelectFirstResultButtons()
{
    for (int number : {menu::kScoreInfoPage, menu::kVictoryPage, menu::kLosePage})
        if (MenuPage* page = Page(number))
            page->Select(0);
}

bool CMenuSystem::Initialize(int screenWidth, int screenHeight)
{
    width = screenWidth;
    height = screenHeight;

    pages.clear();
    for (int i = 0; i < kPageCount; ++i)
        pages.push_back(std::make_unique<MenuPage>());
    glGenTextures(kPageCount, textures.data());
    backgroundRead = {};

    stats = &CPlayerStats::Instance();
    gamma = &CGammaRamp::Instance();
    gamma->Init();
    gamma->SetBrightness(CSettings::Instance().Values().brightness);

    exitRequested = false;
    autoAdvance = false;
    autoAdvanceTimer = 0.0f;
    loading = false;
    instructionPage = 0;
    adjusting = {};

    for (int slot = menu::kGlowPicture; slot < menu::kPictureCount; ++slot) {
        glGenTextures(1, &textures[static_cast<size_t>(slot)]);
        LoadTextureFile(kOverlayPictures[slot - menu::kGlowPicture], textures[static_cast<size_t>(slot)],
                        texture_settings::kGamePicture);
    }
    reminderLines.clear();
    return true;
}

bool CMenuSystem::LoadPage(const std::string& scriptPath, int number)
{
    MenuPage* page = Page(number);
    if (!page)
        return true;
    g_currentPage = number;
    page->scriptPath = CutText(scriptPath, MenuPage::kMaxPath);
    page->buttons.clear();
    page->title.clear();

    // A missing, broken or stopped script leaves what it set before failing.
    script::RunDataScript(scriptPath, MenuScriptFunctions::Register);
    RepairFailedPage(*page, number);

    backgroundRead[static_cast<size_t>(number)] = false; // start-up reads only what it shows
    page->Select(0);
    return true;
}

void CMenuSystem::EnsureBackground(const MenuPage& page, int number)
{
    bool& read = backgroundRead[static_cast<size_t>(number)];
    if (read)
        return;
    // Once, even when it fails: the message of an unreadable picture is shown once.
    LoadTextureFile(page.backgroundPath, textures[static_cast<size_t>(number)], texture_settings::kMenuPageBackground);
    read = true;
}

void CMenuSystem::ReleaseBackgrounds()
{
    if (pages.empty())
        return;
    for (size_t number = 0; number < kPageCount; ++number) {
        if (!backgroundRead[number])
            continue;
        glDeleteTextures(1, &textures[number]);
        glGenTextures(1, &textures[number]);
        backgroundRead[number] = false;
    }
}

void CMenuSystem::Shutdown()
{
    if (pages.empty())
        return;
    pages.clear();
    glDeleteTextures(menu::kPictureCount, textures.data());
    textures = {};
    backgroundRead = {};
    if (gamma)
        gamma->Restore();
}

void CMenuSystem::UpdateEffect(float frameSeconds)
{
    MenuPage* page = CurrentPage();
    if (!page)
        return;
    const float fadeStep = page->effectDuration > 0.0f ? frameSeconds / page->effectDuration : frameSeconds;
    switch (page->effect) {
    case MenuEffect::FadingIn:
        page->alpha += fadeStep;
        if (page->alpha > 1.0f) {
            page->alpha = 1.0f;
            page->effect = MenuEffect::Idle;
            if (g_currentPage == menu::kLoadingPage)
                TheGame().loadRequested = true;
        }
        break;
    case MenuEffect::FadingOut:
        page->alpha -= fadeStep;
        if (page->alpha < 0.0f) {
            page->alpha = 0.0f;
            page->effect = MenuEffect::Idle;
        }
        break;
    case MenuEffect::TextSlide: {
        // The speed comes from the most recent slide script. A slide without a duration, or
        // left without speed because that script had no offset, ends at once instead of
        // locking the navigation for good.
        const float step = page->effectDuration > 0.0f && slideDistance > 0.0f
                               ? slideDistance / page->effectDuration * frameSeconds
                               : INFINITY;
        page->slideX = TowardZero(page->slideX, step);
        page->slideY = TowardZero(page->slideY, step);
        if (std::fabs(page->slideX) < 0.5f)
            page->slideX = 0.0f;
        if (std::fabs(page->slideY) < 0.5f)
            page->slideY = 0.0f;
        if (page->slideX == 0.0f && page->slideY == 0.0f)
            page->effect = MenuEffect::None;
        break;
    }
    default:
        break;
    }
}
