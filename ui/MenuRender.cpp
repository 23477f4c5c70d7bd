// CMenuSystem's drawing: the background, the page-specific pictures and texts, the title and
// the buttons, in the 800 by 600 pixel projection of the menu states.
#include "ui/MenuSystem.h"

#include "media/ScreenLayout.h"

#include "app/GammaRamp.h"
#include "input/Guitar.h"
#include "media/Font.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/HighScores.h"
#include "rhythm/PlayerStats.h"
#include "scene/PictureQuad.h"
#include "ui/LoadingTips.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystemInternal.h"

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

// A number printed so that its digits grow to the left of x as it gets longer.
void PrintNumberShiftedLeft(int value, float x, float y)
{
    const std::string text = std::to_string(value);
    PrintText(text, x - static_cast<float>(text.size() - 1) * 5.0f, y);
}

constexpr float kInstructionCentreX = 400.0f; // the loading page's tips stand centred on it

// The victory page's total, above the high-score table.
constexpr float kVictoryScoreX = 375.0f;
constexpr float kVictoryScoreY = 225.0f;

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
constexpr OptionBar kEffectsBar{200, 220, 150};
constexpr OptionBar kMusicBar{270, 290, 150};
constexpr OptionBar kBrightnessBar{330, 350, 75};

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
    RenderText(*page, number);
}

void CMenuSystem::RenderBackground(const MenuPage& page, int number)
{
    glEnable(GL_TEXTURE_2D);
    EnableAlphaBlending();
    {
        // Under decal the picture's own colours show and the page alpha fades it.
        TextureEnvironment decal(GL_DECAL);
        glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(number)]);
        glColor4f(0.5f, 0.0f, 0.5f, page.alpha);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        glBegin(GL_QUADS);
        glTexCoord2f(1, 0); glVertex2f(w, h);
        glTexCoord2f(0, 0); glVertex2f(0, h);
        glTexCoord2f(0, 1); glVertex2f(0, 0);
        glTexCoord2f(1, 1); glVertex2f(w, 0);
        glEnd();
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
    if (number == menu::kOptionsPage)
        RenderOptionBars();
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

void CMenuSystem::RenderInstructions() const
{
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    const bool guitar = CGuitar::Instance().Mode() == kInputGuitar;
    const std::vector<TipLine> lines = LoadingTipLines(instructionPage, guitar, CWorldMap::Instance().freePlay);
    float widest = 0.0f;
    for (const TipLine& line : lines)
        widest = std::max(widest, CFont::Instance().TextWidth(line.text));
    const float margin = kInstructionCentreX - 0.5f * widest;
    for (const TipLine& line : lines)
        PrintText(line.text, margin, line.y);
}

void CMenuSystem::RenderScoreBreakdown() const
{
    if (!stats)
        return;
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    PrintText("Notes Hit", 370, 155);
    PrintNumberShiftedLeft(stats->notesHit, 410, 180);
    PrintText("Notes Missed", 350, 205);
    PrintNumberShiftedLeft(stats->notesMissed, 410, 230);
    PrintText("Score", 385, 255);
    PrintNumberShiftedLeft(stats->score, 395, 280);
    PrintText("Party Life Bonus", 335, 305);
    PrintText(std::to_string(stats->PartyLifeBonus()), 385, 330);
    PrintText("Enemy Life Bonus", 330, 355);
    PrintText(std::to_string(stats->EnemyLifeBonus()), 385, 380);
    PrintText("Total Score", 360, 405);
    PrintText(std::to_string(stats->TotalScore()), 385, 430);
}

void CMenuSystem::RenderVictoryScore(const MenuPage& page) const
{
    if (!stats)
        return;
    SetColor(page.selectedColor, page.alpha);
    PrintText("~Score~", kVictoryScoreX - 10.0f, kVictoryScoreY - 40.0f);
    PrintText(std::to_string(stats->TotalScore()), kVictoryScoreX, kVictoryScoreY);
    if (highScores) {
        if (TotalScoreQualifies())
            highScores->DrawInitialsPrompt();
        highScores->DrawTable();
    }
    // The buttons show once they take Up and Down, after the initials entry.
    if (initialsDone)
        RenderButtons(page);
}
