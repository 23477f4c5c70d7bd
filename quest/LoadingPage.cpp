#include "quest/LoadingPage.h"

#include "game/Game.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <cstdlib>

void OpenLoadingPage()
{
    constexpr int kInstructionTexts = 3;
    g_currentPage = menu::kLoadingPage;
    CMenuSystem& menu = CMenuSystem::Instance();
    menu.loading = true;
    menu.instructionPage = std::rand() % kInstructionTexts;
    TheGame().state = kStateMenu;
}
