#include "quest/LoadingPage.h"

#include "game/Game.h"
#include "ui/LoadingTips.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <cstdlib>

void OpenLoadingPage()
{
    g_currentPage = menu::kLoadingPage;
    CMenuSystem& menu = CMenuSystem::Instance();
    menu.loading = true;
    menu.instructionPage = std::rand() % kLoadingTipPages;
    TheGame().state = kStateMenu;
}
