#pragma once
// The menus: 17 full-screen pages laid out by Lua scripts at start-up, their entry and exit
// effects, the per-frame navigation with the actions of the buttons' target keywords, and
// the drawing of the current page in the 800 by 600 pixel projection. Main thread only.
#include "ui/CalibrationPage.h"
#include "ui/ControlsPage.h"
#include "ui/MenuPage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CGammaRamp;
class CHighScores;
class CPlayerStats;

class CMenuSystem {
public:
    static constexpr int kPageCount = 17;

    // The process-wide menu system, created on first use with initialsDone set.
    static CMenuSystem& Instance();

    // Creates the page records, takes the display gamma over (identity ramp) and loads the
    // glow and hint pictures. width by height is the background's rectangle, the window's
    // size. Called once at start-up, before any page is loaded; always true.
    bool Initialize(int width, int height);
    // Runs scriptPath in a fresh restricted Lua state to fill page (0..16), notes its
    // background (read when the page is first drawn) and selects its first button. A main menu left without buttons gets the
    // built-in ones (and a message says so). Leaves g_currentPage at page; always true.
    bool LoadPage(const std::string& scriptPath, int page);
    // One frame of the menu: effects, page switching, input. False hands control back to the
    // game object, which then reads g_currentPage. The loading page asks for its level when
    // its fade-in ends, or at once when it has no effect.
    bool Update(float frameSeconds);
    // Advances the current page's fade or slide.
    void UpdateEffect(float frameSeconds);
    // One frame of input handling on the current page; the result of Update.
    bool Navigate();
    // Rebuilds reminderLines for the selected button of the main menu.
    void ReloadReminderText();
    // Draws the current page. It tests no depth and clears nothing: the caller clears the
    // colour unless CoversScreen().
    void Render();
    // The current page's opaque background covers the whole window: a clear would not show.
    bool CoversScreen();
    // A calibration page is up over the options page (it takes the input meanwhile).
    bool Calibrating() const { return calibration.Active(); }
    const CCalibrationPage& Calibration() const { return calibration; }
    // The Controls page is up over the options page (it takes the input meanwhile).
    const CControlsPage& Controls() const { return controls; }
    // Frees the pages and pictures and restores the display gamma; a second call does nothing.
    void Shutdown();
    // Frees the page backgrounds (2 MB each) while a song needs none; each is read again when
    // its page is next drawn.
    void ReleaseBackgrounds();

    // The record of page number, or null outside 0..16 or while no pages exist.
    MenuPage* Page(int number);
    // After a song: the score, victory and lose pages open on their first buttons, whatever
    // was chosen on them last time.
    void SelectFirstResultButtons();
    // Draws picture slot (MenuSystemInternal.h names the overlay pictures after the 17 page
    // backgrounds) over the screen rectangle in its own colours, its transparency scaled by
    // alpha; the texture environment is left as it was. The world map and the credits draw
    // their hints with it, as the pages do.
    void DrawPicture(int slot, float left, float top, float right, float bottom, float alpha) const;

    bool exitRequested = false; // set by "EXIT"; the next Update clears it and hands back
    bool initialsDone = true;   // false while a high-score initials entry is pending
    bool scoresKept = true;     // false after a watched replay: its score enters no table
    bool loading = false;       // the loading page waits for the level
    int instructionPage = 0;    // 0..2: which instruction text the loading page shows
    bool autoAdvance = false;   // the current AutoFade page leaves by itself after resting
    float autoAdvanceTimer = 0.0f;
    std::vector<std::string> reminderLines; // shown under the main menu
    // The current song's high-score table, owned by the game object; the victory page runs
    // the initials entry on it and draws it. Without a table no score qualifies.
    CHighScores* highScores = nullptr;

private:
    CMenuSystem() = default;
    friend struct MenuScriptFunctions;

    enum Adjustment { kEffectsVolume, kMusicVolume, kBrightness, kAdjustmentCount };

    MenuPage* CurrentPage();

    void AutoAdvance(MenuPage& page, float frameSeconds);
    void AdjustSettings();
    // The options page's volumes and brightness become the player's settings (written when changed).
    void KeepOptionsValues() const;
    bool AnyAdjustment() const;
    void MoveSelection(MenuPage& page, int step);
    void ApplyFadeOut(MenuPage& page);
    void ToggleAdjustment(Adjustment adjustment);
    // Runs the Confirmed action of the selected button; false hands control back.
    bool RunConfirmedAction(MenuPage& page, MenuButton& button);
    // Back (S or Escape): the difficulty and options pages return to the main menu, the
    // loading page to the world map (handing control back: false), any other page without
    // buttons to the main menu.
    bool GoBack(MenuPage& page);
    void BackFromDifficulty(MenuPage& page);
    // Back on a page whose script gave it no buttons: to the main menu, so that a damaged
    // script never leaves the player without a way out.
    void BackFromEmptyPage(MenuPage& page);
    bool TotalScoreQualifies() const;

    void RenderBackground(const MenuPage& page, int number);
    // Reads the page's background into its texture unless it holds it already.
    void EnsureBackground(const MenuPage& page, int number);
    void RenderText(const MenuPage& page, int number);
    void RenderReminderText(float alpha) const;
    void RenderDifficultyGlow(const MenuPage& page) const;
    void RenderHintPictures(const MenuPage& page, int number) const;
    void RenderOptionBars() const;
    // "On" or "Off" beside the options page's Subtitles button.
    void RenderSubtitleSwitch(const MenuPage& page) const;
    void RenderInstructions() const;
    void RenderScoreBreakdown() const;
    void RenderVictoryScore(const MenuPage& page) const;
    void RenderDefeatFigures() const;
    // The heading, the strip of misses by section and the worst section, from top down.
    void RenderMissStrip(float top) const;
    void RenderButtons(const MenuPage& page) const;

    int width = 0, height = 0;
    CPlayerStats* stats = nullptr;
    CGammaRamp* gamma = nullptr;
    CCalibrationPage calibration; // over the options page while active
    CControlsPage controls;       // likewise
    // 0..16 the page backgrounds, then glow, select, back, continue, updown, enter.
    std::array<unsigned int, 23> textures{};
    std::array<bool, kPageCount> backgroundRead{}; // the page's texture holds its background
    std::vector<std::unique_ptr<MenuPage>> pages;
    float slideDistance = 0.0f; // offset length of the most recent TextSlide script
    std::array<bool, kAdjustmentCount> adjusting{};
};
