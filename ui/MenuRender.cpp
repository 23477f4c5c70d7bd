// CMenuSystem's drawing: the background, the page-specific pictures and texts, the title and
// the buttons, in the 800 by 600 pixel projection of the menu states.
#include "ui/MenuSystem.h"

#include "media/ScreenLayout.h"

#include "app/GammaRamp.h"
#include "app/Settings.h"
#include "input/Guitar.h"
#include "media/Font.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/HighScores.h"
#include "rhythm/PlayerStats.h"
#include "scene/PictureQuad.h"
#include "scene/ScreenCopy.h"
#include "ui/LoadingTips.h"
#include "ui/MenuKeywords.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystemInternal.h"
#include "ui/ResultFigures.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

namespace {

// Sets the texture environment for one pass and puts back the mode the last picture loader
// left, which the other screens draw with.
class TextureEnvironment {
public:
    explicit TextureEnvironment(GLint mode)
    {
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &previous);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    }
    ~TextureEnvironment() { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, previous); }
    TextureEnvironment(const TextureEnvironment&) = delete;
    TextureEnvironment& operator=(const TextureEnvironment&) = delete;

private:
    GLint previous = GL_MODULATE;
};

void EnableAlphaBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SetColor(const MenuColor& color, float alpha) { glColor4f(color.r, color.g, color.b, color.a * alpha); }

void PrintText(const std::string& text, float x, float y) { CFont::Instance().Print(text, x, y); }

constexpr float kInstructionCentreX = 400.0f; // the loading page's tips stand centred on it
constexpr float kTipKeyGap = 14.0f; // from the widest key to the texts after the keys

// The victory page: the total below the garland, the table's heading, the table (drawn at its
// own places, moved by the shift) with the accuracies in a third column, and the prompt.
constexpr float kVictoryScoreY = 230.0f;
constexpr float kTableHeadingY = 270.0f;
constexpr float kTableShiftX = -60.0f;
constexpr float kTableShiftY = 8.0f;
constexpr float kAccuracyColumnX = 580.0f;
constexpr float kPromptShiftY = 195.0f;
// The result columns on the parchment: the breakdown at the left, the details at the right.
constexpr float kLeftColumn = 162.0f;
constexpr float kLeftColumnEnd = 402.0f;
constexpr float kRightColumn = 430.0f;
constexpr float kRightColumnEnd = 638.0f;
// The defeat page: the song's figures below the buttons.
constexpr float kDefeatFiguresY = 340.0f;

struct HintPicture {
    int slot;
    float left, top, right, bottom;
};

constexpr HintPicture kContinueOnScorePages{menu::kContinuePicture, 263, 549, 555, 600};
constexpr HintPicture kInitialsEntryHints[] = {
    {menu::kUpDownPicture, 7, 549, 240, 600},
    {menu::kSelectPicture, 257, 549, 424, 600},
    {menu::kBackPicture, 441, 549, 608, 600},
    {menu::kEnterPicture, 625, 549, 791, 600},
};

// Where the glow stands behind each of the three difficulty choices.
struct GlowOffset {
    float f, g;
};
constexpr GlowOffset kGlowOffsets[] = {{0, 0}, {3, 272}, {6, 533}};

struct OptionBar {
    float top, bottom;
    float widthPerUnit;
};
constexpr float kBarLeft = 350.0f;
constexpr float kBarFullWidth = 150.0f;
constexpr OptionBar kEffectsBar{188, 208, 150};
constexpr OptionBar kMusicBar{234, 254, 150};
constexpr OptionBar kBrightnessBar{280, 300, 75};

void DrawBar(const OptionBar& bar, float value)
{
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(kBarLeft, bar.top);
    glVertex2f(kBarLeft + bar.widthPerUnit * value, bar.top);
    glVertex2f(kBarLeft + bar.widthPerUnit * value, bar.bottom);
    glVertex2f(kBarLeft, bar.bottom);
    glEnd();
}

void DrawBarOutline(const OptionBar& bar, bool adjusting)
{
    if (adjusting)
        glColor3f(1.0f, 1.0f, 0.0f);
    else
        glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(kBarLeft, bar.top);
    glVertex2f(kBarLeft + kBarFullWidth, bar.top);
    glVertex2f(kBarLeft + kBarFullWidth, bar.bottom);
    glVertex2f(kBarLeft, bar.bottom);
    glEnd();
}

} // namespace

void CMenuSystem::Render()
{
    const int number = g_currentPage;
    const MenuPage* page = CurrentPage();
    if (!page)
        return;
    if (page->hasBackground)
        RenderBackground(*page, number);
    if (calibration.Active()) {
        calibration.Render(menu::ClockSeconds());
        return;
    }
    if (controls.Active()) {
        controls.Render(menu::ClockSeconds());
        return;
    }
    RenderText(*page, number);
}

bool CMenuSystem::CoversScreen()
{
    const MenuPage* page = CurrentPage();
    return page && page->hasBackground && page->alpha >= 1.0f &&
           LayoutRect() == PixelRect{0, 0, ScreenWidth(), ScreenHeight()};
}

void CMenuSystem::RenderBackground(const MenuPage& page, int number)
{
    glEnable(GL_TEXTURE_2D);
    EnableAlphaBlending();
    {
        // Under decal the picture's own colours show and the page alpha fades it.
        TextureEnvironment decal(GL_DECAL);
        EnsureBackground(page, number); // the environment its loader sets is undone with the pass's
        const GLuint picture = textures[static_cast<size_t>(number)];
        // Once the page has faded in the picture is opaque: it is copied where it fills the
        // layout at its own size, else drawn without blending, which would change no pixel and
        // only make the software renderer read the whole screen back.
        if (page.alpha < 1.0f || !CopyPictureToLayout(picture)) {
            glBindTexture(GL_TEXTURE_2D, picture);
            glColor4f(0.5f, 0.0f, 0.5f, page.alpha);
            if (page.alpha >= 1.0f)
                glDisable(GL_BLEND);
            // The background's first row is its top (texture_settings::kMenuPageBackground).
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            glBegin(GL_QUADS);
            glTexCoord2f(1, 1); glVertex2f(w, h);
            glTexCoord2f(0, 1); glVertex2f(0, h);
            glTexCoord2f(0, 0); glVertex2f(0, 0);
            glTexCoord2f(1, 0); glVertex2f(w, 0);
            glEnd();
            glEnable(GL_BLEND);
        }
    }
    if (number == menu::kMainMenuPage)
        RenderReminderText(page.alpha);
    else if (number == menu::kDifficultyPage)
        RenderDifficultyGlow(page);
    else
        RenderHintPictures(page, number);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void CMenuSystem::DrawPicture(int slot, float left, float top, float right, float bottom, float alpha) const
{
    if (slot < 0 || slot >= static_cast<int>(textures.size()))
        return;
    // The overlay pictures carry their own transparency, which the page alpha scales.
    TextureEnvironment modulate(GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(slot)]);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    DrawPictureQuad(left, top, right, bottom);
}

void CMenuSystem::RenderReminderText(float alpha) const
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    for (size_t i = 0; i < reminderLines.size(); ++i)
        PrintText(reminderLines[i], 10.0f, 500.0f + 30.0f * static_cast<float>(i));
    glEnable(GL_TEXTURE_2D);
}

void CMenuSystem::RenderDifficultyGlow(const MenuPage& page) const
{
    const int selected = page.SelectedIndex();
    if (selected < 0 || selected >= 3)
        return;
    const GlowOffset& offset = kGlowOffsets[selected];
    DrawPicture(menu::kGlowPicture, offset.g + 7, offset.f + 60, offset.g + 265, offset.f + 580, page.alpha);
}

void CMenuSystem::RenderHintPictures(const MenuPage& page, int number) const
{
    const auto draw = [&](const HintPicture& hint) {
        DrawPicture(hint.slot, hint.left, hint.top, hint.right, hint.bottom, page.alpha);
    };
    // The loading page has no hint: its own button ("Ready? Then play!") asks for Confirm.
    if (number == menu::kScoreInfoPage) {
        draw(kContinueOnScorePages);
    } else if (number == menu::kVictoryPage) {
        if (!initialsDone && TotalScoreQualifies())
            for (const HintPicture& hint : kInitialsEntryHints)
                draw(hint);
        else
            draw(kContinueOnScorePages);
    }
}

void CMenuSystem::RenderText(const MenuPage& page, int number)
{
    glDisable(GL_TEXTURE_2D);
    EnableAlphaBlending();
    if (number == menu::kOptionsPage) {
        RenderOptionBars();
        RenderSubtitleSwitch(page);
    }
    SetColor(page.titleColor, page.alpha);
    PrintText(page.title, page.titleX, page.titleY);
    if (number == menu::kLoadingPage)
        RenderInstructions();
    if (!loading) {
        if (number == menu::kVictoryPage)
            RenderVictoryScore(page);
        else if (number == menu::kScoreInfoPage)
            RenderScoreBreakdown();
        else
            RenderButtons(page);
        if (number == menu::kLosePage)
            RenderDefeatFigures();
    }
    glDisable(GL_BLEND);
}

void CMenuSystem::RenderButtons(const MenuPage& page) const
{
    for (const MenuButton& button : page.buttons) {
        SetColor(button.selected ? page.selectedColor : page.normalColor, page.alpha);
        PrintText(button.label, button.x + page.slideX, button.y + page.slideY);
    }
}

void CMenuSystem::RenderOptionBars() const
{
    CSoundManager& sound = CSoundManager::Instance();
    const float brightness = gamma ? gamma->GetBrightness() : 1.0f;
    DrawBar(kEffectsBar, sound.GetEffectsVolume());
    DrawBar(kMusicBar, sound.GetMusicVolume());
    DrawBar(kBrightnessBar, brightness);

    glEnable(GL_LINE_SMOOTH);
    glLineWidth(3.0f * LayoutScale()); // the outline keeps its weight in a larger window
    DrawBarOutline(kEffectsBar, adjusting[kEffectsVolume]);
    DrawBarOutline(kMusicBar, adjusting[kMusicVolume]);
    DrawBarOutline(kBrightnessBar, adjusting[kBrightness]);
    glLineWidth(1.0f);
    glDisable(GL_LINE_SMOOTH);
}

void CMenuSystem::RenderSubtitleSwitch(const MenuPage& page) const
{
    for (const MenuButton& button : page.buttons)
        if (FindMenuKeyword(button.target).action == MenuAction::Subtitles) {
            SetColor(page.normalColor, page.alpha);
            PrintText(CSettings::Instance().Values().subtitles ? "On" : "Off", kBarLeft + page.slideX, button.y + page.slideY);
        }
}

void CMenuSystem::RenderInstructions() const
{
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    const bool guitar = CGuitar::Instance().Mode() == kInputGuitar;
    const std::vector<TipLine> lines = LoadingTipLines(instructionPage, guitar, CWorldMap::Instance().freePlay);
    const CFont& font = CFont::Instance();
    float keyColumn = 0.0f; // from the margin to the texts after keys
    for (const TipLine& line : lines)
        if (*line.key)
            keyColumn = std::max(keyColumn, font.TextWidth(line.key) + kTipKeyGap);
    float widest = 0.0f;
    for (const TipLine& line : lines)
        widest = std::max(widest, (*line.key ? keyColumn : 0.0f) + font.TextWidth(line.text));
    const float margin = kInstructionCentreX - 0.5f * widest;
    for (const TipLine& line : lines) {
        if (*line.key)
            PrintText(line.key, margin, line.y);
        PrintText(line.text, *line.key ? margin + keyColumn : margin, line.y);
    }
}

void CMenuSystem::RenderScoreBreakdown() const
{
    if (!stats)
        return;
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    // Two columns on the parchment: the score's breakdown and the figures of the playing.
    DrawResultRows(BreakdownRows(*stats), kLeftColumn, kLeftColumnEnd, 165.0f, 27.0f);
    DrawResultRows(DetailRows(*stats), kRightColumn, kRightColumnEnd, 165.0f, 27.0f);
    RenderMissStrip(340.0f);
}

void CMenuSystem::RenderMissStrip(float top) const
{
    PrintCentred("Misses by Section", 400.0f, top);
    DrawMissStrip(stats->results, kLeftColumn, top + 12.0f, kRightColumnEnd, top + 42.0f);
    PrintCentred(WorstSectionLine(stats->results), 400.0f, top + 70.0f);
}

void CMenuSystem::RenderDefeatFigures() const
{
    if (!stats)
        return;
    glColor4f(0.1f, 0.06f, 0.03f, 1.0f);
    // Where the party fell: how far the song went and how it was played.
    std::vector<ResultRow> rows = {{"Notes Hit", std::to_string(stats->notesHit)},
                                   {"Notes Missed", std::to_string(stats->notesMissed)}};
    const std::vector<ResultRow> details = DetailRows(*stats);
    DrawResultRows(rows, kLeftColumn, kLeftColumnEnd, kDefeatFiguresY, 27.0f);
    DrawResultRows({details[0], details[1]}, kRightColumn, kRightColumnEnd, kDefeatFiguresY, 27.0f);
    RenderMissStrip(kDefeatFiguresY + 60.0f);
}

void CMenuSystem::RenderVictoryScore(const MenuPage& page) const
{
    if (!stats)
        return;
    SetColor(page.selectedColor, page.alpha);
    PrintCentred("~Score~", 400.0f, kVictoryScoreY - 28.0f);
    PrintCentred(std::to_string(stats->TotalScore()), 400.0f, kVictoryScoreY);
    if (highScores) {
        PrintCentred("High Scores", 400.0f, kTableHeadingY);
        // The table and the prompt keep their own places, moved as one onto the parchment:
        // the table centred under its heading, the prompt below it, where the buttons come
        // once the initials are in.
        glPushMatrix();
        glTranslatef(kTableShiftX, kTableShiftY, 0.0f);
        highScores->DrawTable();
        highScores->DrawAccuracyColumn(kAccuracyColumnX);
        glPopMatrix();
        if (!initialsDone && TotalScoreQualifies()) {
            glPushMatrix();
            glTranslatef(kTableShiftX, kPromptShiftY, 0.0f);
            highScores->DrawInitialsPrompt();
            glPopMatrix();
        }
    }
    // The buttons show once they take Up and Down, after the initials entry.
    if (initialsDone)
        RenderButtons(page);
}
