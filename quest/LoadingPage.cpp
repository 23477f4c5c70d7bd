#include "quest/LoadingPage.h"

#include "game/Game.h"
#include "media/Font.h"
#include "ui/LoadingTips.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <cstdlib>

namespace {
// The display face, at the size the page's tips are spaced for (22 pixels a line).
constexpr const char* kLoadingPageFace = "Harrington";
constexpr int kLoadingPageFontHeight = 16;
} // namespace

void UseLoadingPageFont() { CFont::Instance().Create(kLoadingPageFace, kLoadingPageFontHeight, 0); }

void OpenLoadingPage()
{
    g_currentPage = menu::kLoadingPage;
    CMenuSystem& menu = CMenuSystem::Instance();
    menu.loading = true;
    menu.instructionPage = std::rand() % kLoadingTipPages;
    TheGame().state = kStateMenu;
    UseLoadingPageFont();
}
