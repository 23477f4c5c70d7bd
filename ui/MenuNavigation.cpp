// CMenuSystem's per-frame step: page switching, automatic leaving, input and the actions of
// the target keywords.
#include "ui/MenuSystem.h"

#include "app/GammaRamp.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "input/QRT_DirectInput.h"
#include "input/Guitar.h"
#include "media/Font.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/HighScores.h"
#include "rhythm/PlayerStats.h"
#include "ui/MenuKeywords.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystemInternal.h"

namespace {

// One strum moves a volume bar by 0.05 * 150 = 7.5 pixels, so about 20 strums cross the whole bar.
constexpr float kSettingStep = 0.05f;

void PlayMenuSound(int id) { CSoundManager::Instance().PlaySound(id); }

// The options page's Subtitles: on becomes off and off on, kept in the settings.
void SwitchSubtitles()
{
    PlayMenuSound(sound::kMenuSelect);
    CSettings& settings = CSettings::Instance();
    // Works on a copy of the whole record and stores it back, so the other settings keep their
    // values.
    SettingsValues values = settings.Values();
    values.subtitles = !values.subtitles;
    settings.Store(values);
}

} // namespace

// Runs one frame in a fixed order: a requested exit, the automatic leaving, then either the
// running effect or a pending page switch, and last the input. False means that the menu gives up
// control, either for an exit or because Navigate has left for another part of the game.
bool CMenuSystem::Update(float frameSeconds)
{
    if (exitRequested) {
        exitRequested = false;
        return false;
    }
    if (MenuPage* page = CurrentPage()) {
        if (page->effect == MenuEffect::AutoFade) {
            // Replacing the effect here also makes the arming happen once for each AutoFade that a
            // script sets.
            page->effect = MenuEffect::FadingIn;
            autoAdvance = true;
        }
        AutoAdvance(*page, frameSeconds);
        // The loading page's fade-in is what asks for the level; a page without an effect
        // (its script failed) asks at once rather than never.
        if (g_currentPage == menu::kLoadingPage && loading && page->effect == MenuEffect::None)
            TheGame().loadRequested = true;
        // FadingIn and the effects above it are greater than 0, so a pending page waits until the
        // effect is over. With None or Idle it is taken at once.
        if (static_cast<int>(page->effect) > 0) {
            UpdateEffect(frameSeconds);
        } else if (g_pendingPage != kNoPendingPage) {
            if (page->effect == MenuEffect::Idle)
                page->effect = MenuEffect::FadingIn; // it fades in when it is shown again
            // The switch comes before Navigate, so this frame's input already acts on the new
            // page.
            g_currentPage = g_pendingPage;
            g_pendingPage = kNoPendingPage;
            // The automatic leaving belongs to the splash page that armed it: a splash left
            // early by Confirm must not make a later page fade out on its own.
            autoAdvance = false;
            autoAdvanceTimer = 0.0f;
        }
    }
    return Navigate();
}

// The wait counts only while the page is at rest, so its fade-in is not part of it. When the time
// is up the page fades out in any case; without a button or a following page it then stays blank.
// The target is that of the first button, not of the selected one: "MAIN" there makes page 3
// pending and loads its reminder text.
void CMenuSystem::AutoAdvance(MenuPage& page, float frameSeconds)
{
    if (page.effect != MenuEffect::Idle || !autoAdvance)
        return;
    autoAdvanceTimer += frameSeconds;
    if (autoAdvanceTimer < menu::kAutoAdvanceSeconds)
        return;
    page.effect = MenuEffect::FadingOut;
    autoAdvanceTimer = 0.0f;
    autoAdvance = false;
    if (page.buttons.empty())
        return;
    const MenuKeyword keyword = FindMenuKeyword(page.buttons.front().target);
    if (keyword.leavingPage < 0)
        return;
    g_pendingPage = keyword.leavingPage;
    if (keyword.action == MenuAction::Main)
        ReloadReminderText();
}

// Offers the input to one user after another: the initials entry, the calibration, the controller
// set-up, the option bars, and then the page itself. The last part handles one of strum, Confirm
// or Back a frame, in that order. The result goes straight out of Update, so false leaves the
// menu.
bool CMenuSystem::Navigate()
{
    CQRT_DirectInput::Instance().ReadAll();
    CGuitar& guitar = CGuitar::Instance();

    // Until this flag is set, the strums, Confirm and Back further down do nothing, so the score
    // and victory pages cannot be left before the initials are settled.
    if (!initialsDone) {
        if (g_currentPage == menu::kScoreInfoPage && guitar.Confirm()) {
            g_pendingPage = menu::kVictoryPage;
            CFont::Instance().Create("Harrington", 20, 0);
        } else if (g_currentPage == menu::kVictoryPage) {
            // TotalScoreQualifies has tested both pointers, so they can be dereferenced here.
            // EnterInitials is called every frame until it returns true; a total that does not
            // qualify unlocks the page at once.
            initialsDone = TotalScoreQualifies() ? highScores->EnterInitials(static_cast<uint32_t>(stats->TotalScore()), static_cast<float>(RunAccuracy(*stats))) : true;
        }
    }
    // An active overlay page takes the whole input, so the options page beneath it does not react.
    // Render tests the two in the same order.
    if (calibration.Active()) {
        calibration.Update(guitar, menu::ClockSeconds());
        return true;
    }
    if (controls.Active()) {
        controls.Update(menu::ClockSeconds());
        return true;
    }
    AdjustSettings();

    MenuPage* page = CurrentPage();
    if (!page || page->effect == MenuEffect::TextSlide)
        return true;

    // During an adjustment the strums belong to AdjustSettings; without this test the selection
    // would move along with the bar.
    if (guitar.StrumDown() && initialsDone && !AnyAdjustment()) {
        MoveSelection(*page, +1);
        return true;
    }
    if (guitar.StrumUp() && initialsDone && !AnyAdjustment()) {
        MoveSelection(*page, -1);
        return true;
    }
    if (guitar.Confirm() && initialsDone && !loading) {
        // An action that leaves at once, such as WORLDMAP, thus leaves this page ready to fade in
        // when it is next shown. ApplyFadeOut turns the effect round for the actions that fade the
        // page out.
        if (page->effect == MenuEffect::Idle)
            page->effect = MenuEffect::FadingIn;
        // A loading page whose script gave no button still starts the level it has loaded.
        static MenuButton play{"", "GAME"};
        MenuButton* button = page->SelectedButton();
        if (!button && g_currentPage == menu::kLoadingPage)
            button = &play;
        return button ? RunConfirmedAction(*page, *button) : true;
    }
    const bool back = guitar.Back() || CQRT_DirectInput::Instance().TakeKeyPress(DIK_ESCAPE);
    if (back && initialsDone)
        return GoBack(*page);
    return true;
}

// Returns false only for the loading page, which goes directly to the world map. A page not named
// here reacts to Back only if it has no buttons.
bool CMenuSystem::GoBack(MenuPage& page)
{
    switch (g_currentPage) {
    case menu::kDifficultyPage: BackFromDifficulty(page); break;
    case menu::kOptionsPage:
        // Must come before ApplyFadeOut, which does not turn a page that is fading in while a
        // setting is being adjusted.
        adjusting = {};
        g_pendingPage = menu::kMainMenuPage;
        ReloadReminderText();
        ApplyFadeOut(page);
        break;
    case menu::kLoadingPage:
        loading = false;
        TheGame().loadRequested = false; // a load asked for in this frame does not start
        page.effect = MenuEffect::FadingIn; // shown again, it asks for the load again
        g_currentPage = menu::kWorldMapPage; // the game unloads a level loaded behind the page
        return false;
    default:
        if (page.buttons.empty())
            BackFromEmptyPage(page);
        break;
    }
    return true;
}

// The pointers are tested before they are used, so a missing table or missing stats simply means
// that the total does not qualify.
bool CMenuSystem::TotalScoreQualifies() const
{
    return scoresKept && highScores && stats && highScores->IsNewHighScore(static_cast<uint32_t>(stats->TotalScore()));
}

bool CMenuSystem::AnyAdjustment() const
{
    for (bool on : adjusting)
        if (on)
            return true;
    return false;
}

void CMenuSystem::AdjustSettings()
{
    CSoundManager& sound = CSoundManager::Instance();
    CGuitar& guitar = CGuitar::Instance();
    if (adjusting[kEffectsVolume]) {
        if (guitar.StrumUp() && sound.GetEffectsVolume() < 1.0f) {
            sound.SetEffectsVolume(sound.GetEffectsVolume() + kSettingStep);
            PlayMenuSound(sound::kMenuBegin);
        }
        if (guitar.StrumDown() && sound.GetEffectsVolume() > 0.0f) {
            sound.SetEffectsVolume(sound.GetEffectsVolume() - kSettingStep);
            PlayMenuSound(sound::kMenuBegin);
        }
    }
    if (adjusting[kMusicVolume]) {
        if (guitar.StrumUp() && sound.GetMusicVolume() < 1.0f)
            sound.SetMusicVolume(sound.GetMusicVolume() + kSettingStep);
        if (guitar.StrumDown() && sound.GetMusicVolume() > 0.0f)
            sound.SetMusicVolume(sound.GetMusicVolume() - kSettingStep);
    }
    if (adjusting[kBrightness] && gamma) {
        if (guitar.StrumUp())
            gamma->SetBrightness(gamma->GetBrightness() + kSettingStep);
        if (guitar.StrumDown())
            gamma->SetBrightness(gamma->GetBrightness() - kSettingStep);
    }
    // Runs whether or not a strum changed anything, so the settings follow the sound manager and
    // the gamma ramp on every frame that gets this far.
    KeepOptionsValues();
}

void CMenuSystem::KeepOptionsValues() const
{
    CSettings& settings = CSettings::Instance();
    SettingsValues values = settings.Values();
    values.effectsVolume = CSoundManager::Instance().GetEffectsVolume();
    values.musicVolume = CSoundManager::Instance().GetMusicVolume();
    // Without a gamma ramp the brightness already stored is kept.
    if (gamma)
        values.brightness = gamma->GetBrightness();
    settings.Store(values);
}

void CMenuSystem::MoveSelection(MenuPage& page, int step)
{
    PlayMenuSound(sound::kMenuBegin);
    const int selected = page.SelectedIndex();
    if (selected >= 0) {
        const int count = static_cast<int>(page.buttons.size());
        // Adding count keeps the left side of % from going negative, which in C++ would give a
        // negative index. With 4 buttons, up from 0 gives (0 - 1 + 4) % 4 = 3 and down from 3
        // gives 8 % 4 = 0.
        page.Select((selected + step + count) % count);
    }
    // The text depends on the selected button, so it is read after the selection has moved.
    if (g_currentPage == menu::kMainMenuPage)
        ReloadReminderText();
}

// FadingIn counts as well as Idle because Navigate sets it on Confirm just before the action runs.
// A page with None is left alone, and Update switches it without a fade.
void CMenuSystem::ApplyFadeOut(MenuPage& page)
{
    if (page.effect == MenuEffect::Idle || (page.effect == MenuEffect::FadingIn && !AnyAdjustment()))
        page.effect = MenuEffect::FadingOut;
}

// The first Confirm starts the adjustment and the next one ends it. As strums do not move the
// selection in between, the second Confirm comes from the same button.
void CMenuSystem::ToggleAdjustment(Adjustment adjustment)
{
    if (!adjusting[adjustment]) {
        adjusting[adjustment] = true;
        return;
    }
    for (bool& on : adjusting) {
        if (on) {
            on = false;
            return;
        }
    }
}

// Starts no fade-out: a page at rest is switched by the next Update, which also sets it to fade in
// again. The first choice is selected for that next showing.
void CMenuSystem::BackFromDifficulty(MenuPage& page)
{
    g_pendingPage = menu::kMainMenuPage;
    for (size_t i = 0; i < page.buttons.size() && i < 3; ++i)
        page.buttons[i].selected = i == 0;
}

void CMenuSystem::BackFromEmptyPage(MenuPage& page)
{
    // The main menu has its built-in buttons, and Back there means nothing.
    if (g_currentPage == menu::kMainMenuPage)
        return;
    g_pendingPage = menu::kMainMenuPage;
    ReloadReminderText();
    ApplyFadeOut(page);
}

// An action ends in one of three ways. Setting g_currentPage and returning false leaves the menu
// at once, returning true stays in it without a fade-out, and a break goes on to ApplyFadeOut,
// after which Update takes the pending page.
bool CMenuSystem::RunConfirmedAction(MenuPage& page, MenuButton& button)
{
    CWorldMap& worldMap = CWorldMap::Instance();
    const auto selectFirst = [&page] { page.Select(0); };
    switch (FindMenuKeyword(button.target).action) {
    case MenuAction::Exit:
        g_currentPage = kPageQuit;
        exitRequested = true;
        Shutdown();
        return false;
    case MenuAction::Game:
        g_currentPage = menu::kPlayPage;
        return false;
    case MenuAction::WorldMap:
        // The same keyword on other pages opens the map without advancing the quest.
        if (g_currentPage == menu::kVictoryPage)
            worldMap.AdvanceQuest();
        g_currentPage = menu::kWorldMapPage;
        return false;
    case MenuAction::LoadQuest:
        PlayMenuSound(sound::kMenuSelect);
        worldMap.SetFreePlay(false);
        worldMap.LoadStatus(); // enters the map, in its own font
        g_currentPage = menu::kWorldMapPage;
        // Sets the game's state itself and returns true, where WorldMap returns false.
        TheGame().state = kStateWorldMap;
        return true;
    case MenuAction::NewQuest:
        PlayMenuSound(sound::kMenuSelect);
        g_pendingPage = menu::kDifficultyPage;
        // Quest or free play is settled before the difficulty page, since Easy, Medium and Hard
        // set only the difficulty and go to the map.
        worldMap.questProgress = 0;
        worldMap.SetFreePlay(false);
        return true;
    case MenuAction::FreePlay:
        PlayMenuSound(sound::kMenuSelect);
        g_pendingPage = menu::kDifficultyPage;
        worldMap.SetFreePlay(true);
        return true;
    case MenuAction::Null:
        return true;
    case MenuAction::GameCompany:
        g_pendingPage = 1;
        break;
    case MenuAction::Main:
        g_pendingPage = menu::kMainMenuPage;
        ReloadReminderText();
        break;
    case MenuAction::Options:
        g_pendingPage = menu::kOptionsPage;
        break;
    case MenuAction::Sound:
        ToggleAdjustment(kEffectsVolume);
        return true;
    case MenuAction::Music:
        ToggleAdjustment(kMusicVolume);
        return true;
    case MenuAction::Video:
        ToggleAdjustment(kBrightness);
        return true;
    case MenuAction::CalibrateAudio:
    case MenuAction::CalibrateVideo:
        if (!AnyAdjustment())
            calibration.Begin(FindMenuKeyword(button.target).action == MenuAction::CalibrateAudio
                                  ? CCalibrationPage::Kind::Audio
                                  : CCalibrationPage::Kind::Video,
                              menu::ClockSeconds());
        return true;
    case MenuAction::Controls:
        if (!AnyAdjustment())
            controls.Begin(menu::ClockSeconds());
        return true;
    case MenuAction::Subtitles:
        if (!AnyAdjustment())
            SwitchSubtitles();
        return true;
    case MenuAction::Difficultys:
        g_pendingPage = menu::kDifficultyPage;
        break;
    case MenuAction::LoadScreen1:
        g_pendingPage = menu::kLoadingPage;
        break;
    case MenuAction::Credits:
        g_currentPage = menu::kCreditsPage;
        return false;
    case MenuAction::Retry:
        g_currentPage = menu::kRetryPage;
        return false;
    case MenuAction::Easy:
        g_currentPage = menu::kWorldMapPage;
        worldMap.difficulty = 0;
        return false;
    // Medium and Hard put the selection back on the first button, as BackFromDifficulty does, so
    // the page does not reappear with the old choice marked.
    case MenuAction::Medium:
        selectFirst();
        g_currentPage = menu::kWorldMapPage;
        worldMap.difficulty = 1;
        return false;
    case MenuAction::Hard:
        selectFirst();
        g_currentPage = menu::kWorldMapPage;
        worldMap.difficulty = 2;
        return false;
    case MenuAction::Unknown:
        break;
    }
    ApplyFadeOut(page);
    return true;
}
