/*
 * Plays a scripted cutscene: one picture seen through a movable camera, with narration, subtitles
 * and, after the finale, a closing card. Start opens the script and must come first; Update then
 * runs at most one command a frame, pausing while a Wait counts down, and Render draws whatever
 * state the commands left. Effects play at twice the player's volume meanwhile, so each way out,
 * whether to the loading page, the world map, the credits or Shutdown, puts the saved volume back.
 */
#include "ui/Cutscene.h"

#include "app/Settings.h"
#include "game/Game.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "media/TextureFile.h"
#include "platform/FileSystem.h"
#include "quest/LoadingPage.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "scene/GLState.h"
#include "ui/MenuSystem.h"
#include "ui/SubtitleBand.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr float kStartDistance = 1.9f; // the eye starts this far behind the picture's centre line

// Tokens and the text of PrintText are read into buffers of this size.
constexpr int kTokenSize = 100;

// Ties a script command to the sound it plays and the subtitles timed against that sound. A new
// narration needs only a row in the table below, as RunCommand searches it after its built-in
// commands.
struct Narration {
    const char* command;
    int sound;
    const char* subtitles; // the table beside the sound
};

constexpr Narration kNarrations[] = {
    {"PlayAct1", sound::kAct1Narration, "Assets/Sounds/SoundFX/BardwynAct1.subtitles"},
    {"PlayAct2", sound::kAct2Narration, "Assets/Sounds/SoundFX/BardwynAct2.subtitles"},
    {"PlayAct3", sound::kAct3Narration, "Assets/Sounds/SoundFX/BardwynAct3.subtitles"},
    {"PlayFinale", sound::kFinaleNarration, "Assets/Sounds/SoundFX/BardwynFinale.subtitles"},
};

bool SubtitlesWanted() { return CSettings::Instance().Values().subtitles; }

// The next white-space-separated token; empty at the end of the file or without a file.
bool ReadToken(std::FILE* file, char (&token)[kTokenSize])
{
    // Emptied first because fscanf leaves the buffer untouched at the end of the file, and callers
    // use the token without checking the result.
    token[0] = '\0';
    // The width of 99 leaves room for the terminator in kTokenSize; a longer word is split, its
    // rest becoming the next token.
    return file && std::fscanf(file, "%99s", token) == 1;
}

// The rest of the current line, read and dropped.
void SkipRestOfLine(std::FILE* file)
{
    if (!file)
        return;
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
    }
}

// A missing or non-numeric token gives 0, since atof finds no digits in it.
float ReadNumber(std::FILE* file)
{
    char token[kTokenSize];
    ReadToken(file, token);
    return static_cast<float>(std::atof(token));
}

} // namespace

CCutscene& CCutscene::Instance()
{
    static CCutscene cutscene;
    return cutscene;
}

// Can be called repeatedly, as each handle is cleared once released. It leaves the effects volume
// alone, so callers that end a running cutscene restore it themselves.
void CCutscene::Close()
{
    if (script) {
        std::fclose(script);
        script = nullptr;
    }
    if (picture) {
        glDeleteTextures(1, &picture);
        picture = 0;
    }
    running = false;
}

void CCutscene::Start(const char* scriptPath)
{
    // Restarting mid-cutscene must first undo the doubling; otherwise the raised volume would be
    // saved below as the player's own and doubled again. Close clears running, so this test has to
    // precede it.
    if (running)
        CSoundManager::Instance().SetEffectsVolume(savedEffectsVolume);
    Close();
    script = platform::OpenFile(scriptPath, "r");
    CSoundManager& sound = CSoundManager::Instance();
    sound.ReleaseStream();
    glGenTextures(1, &picture);
    TheGame().state = kStateCutscene;
    waitTimer = 0.0f;
    ready = true;
    finale = false;
    camera.eye = camera.direction * -kStartDistance;
    savedEffectsVolume = sound.GetEffectsVolume();
    sound.SetEffectsVolume(2.0f * savedEffectsVolume);
    running = true;
    // Negative means no card is showing; from 0 up it is the card's age in seconds.
    // narrationSeconds follows the same convention.
    closingCardSeconds = -1.0f;
    subtitles.clear();
    narrationSeconds = -1.0;
    if (SubtitlesWanted())
        subtitle_band::UseFont();
}

void CCutscene::Update(float frameSeconds)
{
    if (!running)
        return;
    // The card takes over the whole frame, so no further commands are read while it shows.
    if (closingCardSeconds >= 0.0f) {
        closingCardSeconds += frameSeconds;
        CQRT_DirectInput::Instance().ReadAll();
        const bool confirmed = CGuitar::Instance().Confirm();
        if (confirmed || closingCardSeconds >= kClosingCardSeconds)
            EndToWorldMap();
        return;
    }
    // Advanced before the command runs, so a narration started in this frame begins at exactly 0.
    if (narrationSeconds >= 0.0)
        narrationSeconds += frameSeconds;
    // False means the script has ended or handed over to the card, so this frame must not also act
    // on Confirm.
    if (ready && !RunCommand())
        return;

    CQRT_DirectInput::Instance().ReadAll();
    if (CGuitar::Instance().Confirm()) {
        // Once the finale narration has begun, skipping leads to the credits instead of the
        // loading page.
        if (finale)
            EndToCredits();
        else
            EndToLoadingPage();
        return;
    }

    // The frame that reads a Wait already counts towards it: with frames of 0.5 s, "Wait 2" goes
    // 1.5, 1.0, 0.5, 0 and the fifth frame reads the next command.
    if (!ready) {
        waitTimer -= frameSeconds;
        if (waitTimer <= 0.0f)
            ready = true;
    }
}

// Returns false when the script should stop being read. At the end of the file the command is
// empty and matches nothing, so the last picture stays until the player confirms.
bool CCutscene::RunCommand()
{
    char command[kTokenSize];
    ReadToken(script, command);
    const auto is = [&command](const char* name) { return std::strcmp(command, name) == 0; };

    if (is("LoadTexture")) {
        char file[kTokenSize];
        ReadToken(script, file);
        // Loads into the same texture name each time, so a new picture replaces the last.
        LoadTextureFile(file, picture, texture_settings::kCutscenePicture);
    } else if (is("Wait")) {
        waitTimer = ReadNumber(script);
        ready = false;
    } else if (is("HorzSet")) {
        camera.MoveSideways(ReadNumber(script));
    } else if (is("VertSet")) {
        camera.MoveAlongUp(ReadNumber(script));
    } else if (is("ZoomSet")) {
        camera.MoveAlongDirection(ReadNumber(script));
    } else if (is("PrintText")) {
        // The number and text are consumed without being drawn; left in place, their words would
        // be read as commands.
        ReadNumber(script);
        SkipRestOfLine(script);
    } else if (is("End")) {
        EndToLoadingPage();
        return false;
    } else if (is("EndFinal")) {
        ShowClosingCard();
        return false;
    } else {
        for (const Narration& narration : kNarrations) {
            if (!is(narration.command))
                continue;
            CSoundManager::Instance().PlaySound(narration.sound);
            subtitles = subtitles::Load(narration.subtitles);
            narrationSeconds = 0.0;
            if (narration.sound == sound::kFinaleNarration)
                finale = true;
        }
    }
    return true;
}

void CCutscene::EndToLoadingPage()
{
    Close();
    CSoundManager& sound = CSoundManager::Instance();
    sound.StopEffects(); // cuts the narration
    OpenLoadingPage();
    sound.SetEffectsVolume(savedEffectsVolume);
}

// The script and picture stay open and running stays true, so Render keeps the last picture behind
// the card until EndToWorldMap closes them.
void CCutscene::ShowClosingCard()
{
    closingCardSeconds = 0.0f;
    questScore = CWorldMap::Instance().QuestScore();
    CFont::Instance().Create("Harrington", 26, 0);
}

void CCutscene::EndToWorldMap()
{
    closingCardSeconds = -1.0f;
    Close();
    TheGame().state = kStateWorldMap;
    CSoundManager::Instance().SetEffectsVolume(savedEffectsVolume);
    PrepareForQuestScreens();
    CWorldMap::Instance().Enter();
    CPlayerStats::Instance().Reset();
}

void CCutscene::EndToCredits()
{
    Close();
    TheGame().state = kStateCreditsStart;
    CSoundManager::Instance().SetEffectsVolume(savedEffectsVolume);
    CMenuSystem::Instance().initialsDone = true;
    PrepareForQuestScreens();
    CPlayerStats::Instance().Reset();
}

void CCutscene::PrepareForQuestScreens()
{
    glColor3f(0.0f, 0.0f, 0.0f);
    CFont::Instance().Create("Comic Sans MS", 28, 0);
    CHudScript::Instance().Load("Scripts/Hud.lua");
}

void CCutscene::Render()
{
    // Saved because the picture switches to GL_REPLACE, and put back at the end for whatever draws
    // next.
    GLint environment = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_FOG);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);

    glPushMatrix();
    camera.Apply();
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); // the picture's own colours
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    // The quad is 8 by 6 units, the same 4:3 shape as the 800 by 600 layout.
    glTexCoord2f(0, 0); glVertex3f(-4.0f, -3.0f, -5.5f);
    glTexCoord2f(1, 0); glVertex3f(4.0f, -3.0f, -5.5f);
    glTexCoord2f(1, 1); glVertex3f(4.0f, 3.0f, -5.5f);
    glTexCoord2f(0, 1); glVertex3f(-4.0f, 3.0f, -5.5f);
    glEnd();
    glPopMatrix();

    // Depth testing goes off so that the card or subtitle is not hidden by the picture's depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (closingCardSeconds >= 0.0f)
        RenderClosingCard();
    else
        RenderSubtitle();
    RestorePerspective3D();
    glEnable(GL_FOG);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
}

void CCutscene::RenderClosingCard() const
{
    // The last picture darkens within a second; the card's two lines stand centred on it.
    BeginOverlay2D();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Half a second in, shown is 0.5 and the black layer's alpha 0.35; from one second on it holds
    // at 0.7.
    const float shown = std::min(1.0f, closingCardSeconds);
    glColor4f(0.0f, 0.0f, 0.0f, 0.7f * shown);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(800, 0);
    glVertex2f(800, 600);
    glVertex2f(0, 600);
    glEnd();
    const CFont& font = CFont::Instance();
    const std::string score = "Quest score: " + std::to_string(questScore);
    glColor4f(1.0f, 0.85f, 0.4f, shown);
    font.Print("The End", 400.0f - 0.5f * font.TextWidth("The End"), 280.0f);
    glColor4f(1.0f, 0.95f, 0.85f, shown);
    font.Print(score, 400.0f - 0.5f * font.TextWidth(score), 330.0f);
}

void CCutscene::RenderSubtitle() const
{
    // Asked again each frame, so switching the setting off hides the subtitles at once.
    if (!SubtitlesWanted())
        return;
    if (const SubtitleLine* line = subtitles::LineAt(subtitles, narrationSeconds))
        subtitle_band::Draw(line->text);
}

void CCutscene::Shutdown()
{
    // Needs running as it was before Close clears it; when no cutscene runs, the volume is left
    // untouched.
    if (running)
        CSoundManager::Instance().SetEffectsVolume(savedEffectsVolume);
    Close();
}
