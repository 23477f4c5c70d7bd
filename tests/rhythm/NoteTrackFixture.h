#pragma once
// A note track on a real GL context, sound manager, scene registry and input wrapper: charts
// are written to temporary files, frames are driven with chosen dt values, and the guitar reads
// key events pushed into SDL's queue (keyboard mode: frets A S D F G, strum on the arrows).
#include "ChartBytes.h"

#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "rhythm/LaneFlags.h"
#include "rhythm/MusicDimming.h"
#include "rhythm/NoteTrack.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"
#include "support/GLContext.h"
#include "support/KeyboardInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace notetracktest {

// Where a note is drawn when it is exactly on time: centred on its fret button.
inline constexpr float kOnTimeY = -2.85f;

enum Fret : unsigned { kGreen = 1, kRed = 2, kYellow = 4, kBlue = 8, kOrange = 16 };

inline void PushKey(SDL_Scancode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

// The sound effects the track and the spells play, all loaded with one short tone.
inline constexpr int kTrackSounds[] = {6, 7, 8, 9, 10, 11, 12, 27, 28, 29, 30, 31, 32, 37};

class NoteTrackTest : public ::testing::Test {
protected:
    static constexpr SDL_Scancode kFretKeys[5] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F,
                                                  SDL_SCANCODE_G};

    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        platform::SetMessageBoxHook([](const std::string&, const std::string&) {}); // no track pictures here
        platform::UseManualClock(true);
        ASSERT_TRUE(testsupport::RestartInput());
        ASSERT_EQ(CGuitar::Instance().Mode(), kInputKeyboard);
        ReleaseAllKeys();

        CSoundManager& sound = CSoundManager::Instance();
        if (sound.IsPaused())
            sound.TogglePause();
        for (int id : kTrackSounds)
            sound.CreateSound(tone.Path(), id, false);
        sound.StopEffects();
        sound.SetMusicVolume(0.8f);

        CPlayerStats::Instance() = CPlayerStats();
        CSpellState& spells = CSpellState::Instance();
        for (int spell = kSpellHealing; spell <= kSpellDefence; ++spell)
            spells.End(spell);
        spells.slashOverlay = false;
        spells.slashTimer = 0.0f;
        sound.StopEffects();

        noteMesh = CSceneRegistry::Instance().AddMesh(std::make_unique<CSceneMesh>());
        track = std::make_unique<CNoteTrack>();
        track->Initialize(lanes, pauseFade);
        int textures[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        track->SetNoteModel(noteMesh, textures);
    }

    void TearDown() override
    {
        if (track) {
            if (track->IsPaused())
                track->TogglePause();
            track->ResumePendingSound();
            track->ClearSong();
            track->ReleaseTextures();
        }
        CSceneRegistry::Instance().ClearScene();
        ReleaseAllKeys();
        platform::UseManualClock(false);
        platform::SetMessageBoxHook({});
    }

    void Load(const std::vector<ChartNote>& notes) { LoadBytes(charttest::ChartBytes(notes)); }
    void LoadBytes(const std::vector<unsigned char>& bytes)
    {
        chart.reset(); // before the new file of the same name is written
        chart = std::make_unique<fixtures::TempFile>("chart.kzb", bytes);
        track->ClearSong();
        track->LoadSong(chart->Path().c_str(), music.Path().c_str());
    }

    // One frame of dt: the test clock runs dt (the music with it), then the track updates.
    bool Step(float dt)
    {
        platform::AdvanceManualClock(dt);
        return track->Update(dt);
    }

    // Runs updates of dt until the front active note's y is at most y (so that it is in place
    // for a test of the hit window). The caller makes sure the note gets there.
    void ScrollFrontNoteTo(float y, float dt = 0.01f)
    {
        for (int frame = 0; frame < 100000; ++frame) {
            if (!track->ActiveNotes().empty() && track->ActiveNotes().front() && track->ActiveNotes().front()->y <= y)
                return;
            Step(dt);
        }
        FAIL() << "the note never reached y " << y;
    }

    // One judging frame with exactly the given frets held and, with strum, one strum.
    void Judge(unsigned frets, bool strum = false)
    {
        for (int lane = 0; lane < 5; ++lane)
            PushKey(kFretKeys[lane], (frets & (1u << lane)) != 0);
        if (strum) {
            // The bar returns to rest first, as between two strums of a player, so that a strum
            // can follow in the very next frame.
            PushKey(SDL_SCANCODE_UP, false);
            CQRT_DirectInput::Instance().ReadAll();
            CGuitar::Instance().Strum();
        }
        PushKey(SDL_SCANCODE_UP, strum);
        track->Judge();
    }

    // A judging frame that also taps a key (Escape, Enter).
    void JudgeWithTap(SDL_Scancode key)
    {
        PushKey(key, true);
        PushKey(key, false);
        track->Judge();
    }

    static void ReleaseAllKeys()
    {
        for (SDL_Scancode key : kFretKeys)
            PushKey(key, false);
        for (SDL_Scancode key : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN})
            PushKey(key, false);
        CQRT_DirectInput::Instance().ReadAll();
    }

    static bool Playing(int id) { return platform::IsChannelPlaying(id); }
    static int PlayingMissSounds()
    {
        int count = 0;
        for (int id = 6; id <= 10; ++id)
            count += Playing(id) ? 1 : 0;
        return count;
    }

    CPlayerStats& stats = CPlayerStats::Instance();
    LaneFlags lanes;
    float pauseFade = 0.0f;
    int noteMesh = -1;
    std::unique_ptr<CNoteTrack> track;
    std::unique_ptr<fixtures::TempFile> chart;
    fixtures::TempFile tone{"tone.wav", fixtures::SineWav(3.0, 660.0, 0.3)};
    fixtures::TempFile music{"song.wav", fixtures::SineWav(2.0, 440.0, 0.3)};
};

} // namespace notetracktest
