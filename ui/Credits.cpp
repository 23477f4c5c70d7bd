#include "ui/Credits.h"

#include "ui/CreditPortraits.h"

#include "game/Game.h"
#include "input/Guitar.h"
#include "input/KeyCodes.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "media/ScreenLayout.h"
#include "media/SoundManager.h"
#include "media/TextureFile.h"
#include "platform/FileSystem.h"
#include "quest/TextLines.h"
#include "scene/GLState.h"
#include "scene/PictureQuad.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kCreditsFile = "Scripts\\KZ_Credits.txt";
constexpr const char* kBarPicturePaths[] = {
    "Assets/Images/Credits/BarResting.tga",
    "Assets/Images/Credits/BarPressed.tga",
};
constexpr size_t kMaxCreditsBytes = 1u << 20;
constexpr size_t kLineLength = 49; // credit lines and the music file name

constexpr float kStartY = 600.0f;       // each pass starts with line 0 at the bottom edge
constexpr float kLineSpacing = 30.0f;
// The band the lines show in: below the strum-bar picture, above the Back hint.
constexpr float kTextTop = 165.0f;
constexpr float kTextBottom = 545.0f;
constexpr float kScrollSpeed = 116.0f; // pixels per second
constexpr float kLineHeightAtBar = 100.0f; // the lines pass the bar's middle here
constexpr float kHitReach = 200.0f;        // strums count once the scroll is above this

constexpr float kPortraitFadeRate = 0.25f; // alpha per second
constexpr float kPortraitHoldSeconds = 2.5f;
constexpr float kFadingOut = -1.0f; // portraitHold while the portrait fades out

bool IsEndLine(std::string_view line)
{
    constexpr std::string_view kEnd = "END";
    return line.size() == kEnd.size() &&
           std::equal(line.begin(), line.end(), kEnd.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

std::string CreditText(std::string_view line) { return std::string(line.substr(0, kLineLength)); }

} // namespace

CCredits& CCredits::Instance()
{
    static CCredits credits;
    return credits;
}

void CCredits::Start()
{
    ReadCreditsFile();
    if (!lines.empty())
        lines[0].visible = true;
    scroll = kStartY;
    CFont::Instance().Create("Comic Sans MS", 20, 0);
    firstVisibleLine = 0;
    revealedLines = 0;
    barPressed = false;
    LoadPictures();
    portraitIndex = -1;
    portraitAlpha = 0.0f;
    portraitHold = 0.0f;
    if (!musicFile.empty()) {
        CSoundManager& sound = CSoundManager::Instance();
        sound.CreateStream(musicFile, false);
        sound.PlayStream();
    }
    TheGame().state = kStateCredits;
}

void CCredits::ReadCreditsFile()
{
    lines.clear();
    musicFile.clear();
    std::vector<unsigned char> bytes;
    platform::ReadWholeFile(kCreditsFile, bytes, kMaxCreditsBytes);
    TextLines text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    while (const std::optional<std::string_view> line = text.Next()) {
        if (IsEndLine(*line)) {
            if (const std::optional<std::string_view> music = text.Next())
                musicFile = CreditText(*music);
            return;
        }
        lines.push_back({false, CreditText(*line)});
    }
}

void CCredits::LoadPictures()
{
    FreePictures();
    glGenTextures(2, barPictures);
    glGenTextures(kPortraitCount, portraits);
    glGenTextures(1, &wall);
    LoadTextureFile(kCreditWallPath, wall, texture_settings::kCreditsPortrait);
    for (int slot = 0; slot < kPortraitCount; ++slot)
        LoadTextureFile(kCreditPortraitPaths[slot], portraits[slot], texture_settings::kCreditsPortrait);
    for (int i = 0; i < 2; ++i)
        LoadTextureFile(kBarPicturePaths[i], barPictures[i], texture_settings::kGamePicture);
}

void CCredits::FreePictures()
{
    if (barPictures[0])
        glDeleteTextures(2, barPictures);
    if (portraits[0])
        glDeleteTextures(kPortraitCount, portraits);
    if (wall)
        glDeleteTextures(1, &wall);
    std::fill(std::begin(barPictures), std::end(barPictures), 0u);
    std::fill(std::begin(portraits), std::end(portraits), 0u);
    wall = 0;
}

bool CCredits::HandleInput()
{
    CQRT_DirectInput& input = CQRT_DirectInput::Instance();
    input.ReadAll();
    CGuitar& guitar = CGuitar::Instance();
    if (input.KeyPressed(DIK_ESCAPE) || guitar.Back()) {
        g_currentPage = menu::kMainMenuPage;
        CFont::Instance().Create("Harrington", 26, 0);
        TheGame().state = kStateCreditsEnd;
        return false;
    }
    barPressed = guitar.FretGreen();
    if (barPressed && guitar.Strum() && scroll < kHitReach)
        Hit();
    return true;
}

void CCredits::Hit()
{
    // The line passing the bar, or the one after an empty line there (twice at most).
    int line = (static_cast<int>(kLineHeightAtBar) - static_cast<int>(scroll)) / static_cast<int>(kLineSpacing);
    const int count = static_cast<int>(lines.size());
    for (int skip = 0; skip < 2; ++skip) {
        if (line >= 0 && line < count && lines[static_cast<size_t>(line)].text.empty() &&
            lines[static_cast<size_t>(line)].visible)
            ++line;
    }
    // The scroll-off index is left alone: it steps over knocked-out lines itself, so every
    // line above the bar still scrolls off and the pass ends whichever lines were hit.
    if (line >= 0 && line < count)
        lines[static_cast<size_t>(line)].visible = false;
}

void CCredits::Step(float dt)
{
    TheGame().ScrollBoard(dt);
    scroll -= kScrollSpeed * dt;
    StepPortraits(dt);
    ScrollOff();
    Reveal();
    LoopWhenPassEnds();
}

void CCredits::StepPortraits(float dt)
{
    if (portraitIndex == -1 || portraitHold == kFadingOut) {
        if (portraitAlpha > 0.0f) {
            portraitAlpha -= kPortraitFadeRate * dt;
        } else {
            // Every second slot, then the others: 1, 3, ..., 15, 0, 2, ..., 16, 1, ...
            portraitHold = 0.0f;
            portraitIndex += 2;
            if (portraitIndex >= kPortraitCount)
                portraitIndex -= kPortraitCount;
        }
    } else if (portraitAlpha < 1.0f) {
        portraitAlpha += kPortraitFadeRate * dt;
    } else {
        portraitHold += dt;
        if (portraitHold >= kPortraitHoldSeconds)
            portraitHold = kFadingOut;
    }
}

void CCredits::ScrollOff()
{
    const int count = static_cast<int>(lines.size());
    // Lines knocked out have already left.
    while (firstVisibleLine < revealedLines && firstVisibleLine < count &&
           !lines[static_cast<size_t>(firstVisibleLine)].visible)
        ++firstVisibleLine;
    if (firstVisibleLine < count && lines[static_cast<size_t>(firstVisibleLine)].visible &&
        scroll < -kLineSpacing * static_cast<float>(firstVisibleLine)) {
        lines[static_cast<size_t>(firstVisibleLine)].visible = false;
        ++firstVisibleLine;
    }
}

void CCredits::Reveal()
{
    // The next line is revealed once it has come above the bottom edge.
    constexpr int kLinesOnScreen = 20;
    if (revealedLines < static_cast<int>(lines.size()) &&
        static_cast<float>((kLinesOnScreen - revealedLines) * static_cast<int>(kLineSpacing)) > scroll) {
        lines[static_cast<size_t>(revealedLines)].visible = true;
        ++revealedLines;
    }
}

void CCredits::LoopWhenPassEnds()
{
    if (lines.empty() || revealedLines < static_cast<int>(lines.size()) || lines.back().visible)
        return;
    revealedLines = 0;
    firstVisibleLine = 0;
    scroll = kStartY;
}

void CCredits::Render()
{
    glPushMatrix();
    glTranslatef(-0.75f, 0.0f, -2.5f);
    TheGame().DrawCreditsBoard();
    glPopMatrix();

    BeginOverlay2D();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawPictures();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    // The lines scroll up between the strum-bar picture and the Back hint, never under them.
    const PixelRect layout = LayoutRect();
    const float scale = LayoutScale();
    glEnable(GL_SCISSOR_TEST);
    glScissor(layout.x, layout.y + static_cast<int>((600.0f - kTextBottom) * scale), layout.width,
              static_cast<int>((kTextBottom - kTextTop) * scale));
    glColor3f(0.0f, 0.0f, 0.0f);
    const CFont& font = CFont::Instance();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].visible)
            font.Print(lines[i].text, 40.0f, scroll + kLineSpacing * static_cast<float>(i));
    glDisable(GL_SCISSOR_TEST);
    RestorePerspective3D();
}

void CCredits::DrawPictures() const
{
    GLint environment = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);

    // "BarResting" while green is held, "BarPressed" otherwise.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, barPictures[barPressed ? 0 : 1]);
    DrawPictureQuad(20, 30, 348, 158);

    // The right half is the wall the portraits hang on, their frame empty between portraits.
    glBindTexture(GL_TEXTURE_2D, wall);
    DrawPictureQuad(kCreditWallLeft, 0, 800, 600);
    if (portraitIndex >= 0 && portraitIndex < kPortraitCount) {
        // The decal shows the portrait's own colours, faded by the alpha.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glBindTexture(GL_TEXTURE_2D, portraits[portraitIndex]);
        glColor4f(1.0f, 0.0f, 0.0f, portraitAlpha);
        DrawPictureQuad(kCreditPortraitLeft, kCreditPortraitTop, kCreditPortraitRight, kCreditPortraitBottom);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    CMenuSystem::Instance().DrawPicture(menu::kBackPicture, 441, 549, 608, 600, 1.0f);

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
}

void CCredits::End()
{
    lines.clear();
    CSoundManager::Instance().ReleaseStream();
    FreePictures();
    TheGame().state = kStateMenu;
}
