// The quiet bed under the pages between songs: the loading page, while the level loads and
// waits for the player, and the victory pages once the fanfare has played out. Every other
// screen (the song, the map, the menus with their own music) lets it fade out.
#include "game/Game.h"

#include "media/SoundManager.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystemInternal.h"

namespace {
constexpr const char* kBedMusic = "Assets/Sounds/Songs/Interlude.ogg";
constexpr float kBedLevel = 0.35f; // of the music volume: heard under the page, never over it
constexpr double kFadeInSeconds = 2.0;
constexpr double kFadeOutSeconds = 0.6; // gone before a song's music starts
constexpr int kScoreInfoPage = 12, kWinPage = 13;
} // namespace

bool CGame::PageWantsBed() const
{
    if (state != kStateMenu && state != kStateLoading)
        return false;
    if (g_currentPage == menu::kLoadingPage)
        return true;
    const bool victoryPage = g_currentPage == kScoreInfoPage || g_currentPage == kWinPage;
    return victoryPage && CSoundManager::Instance().IsStreamOver();
}

void CGame::UpdatePageBed()
{
    const bool wanted = PageWantsBed();
    if (wanted == bedWanted)
        return;
    bedWanted = wanted;
    CSoundManager& sound = CSoundManager::Instance();
    if (wanted)
        sound.StartBed(kBedMusic, kBedLevel, kFadeInSeconds);
    else
        sound.StopBed(kFadeOutSeconds);
}
