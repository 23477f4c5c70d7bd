// The gameplay update: pause fade, lane bursts, song start-up and end, pop-ups, spells and
// their mana, the battle, and defeat.
#include "game/Game.h"

#include "battle/BattleRules.h"
#include "game/NotificationQueue.h"
#include "game/SongFlags.h"
#include "input/Guitar.h"
#include "media/Font.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "media/TextureManager.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/SceneRegistry.h"
#include "ui/Credits.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <cstring>

namespace {

// Values of the song in progress; reset as each song ends.
struct SongProgress {
    float savedEffectsVolume = 0.0f;
    bool victoryStarted = false;
    bool defeatStarted = false;
    bool manaFullShown = false;
    bool lowHealthShown = false;
    bool partyDeadShown = false; // never cleared: shown at most once a run
    bool enemyDeadShown = false; // never cleared: shown at most once a run
} g_song;

bool IsActive(const CSpellState& spells, int spell)
{
    switch (spell) {
    case kSpellHealing: return spells.healing;
    case kSpellDamage: return spells.damage;
    case kSpellAmplify: return spells.amplify;
    case kSpellDefence: return spells.defence;
    default: return false;
    }
}

} // namespace

void CGame::Update(float dt)
{
    switch (state) {
    case kStatePlaying: UpdatePlaying(dt); break;
    case kStateLoading: UpdateLoading(); break;
    case kStateCredits: CCredits::Instance().Step(dt); break;
    default: break;
    }
}

void CGame::UpdateLoading()
{
    if (loadRequested) { // draw the loading page once more before the load blocks the frame
        loadRequested = false;
        return;
    }
    state = kStateMenu;
    CMenuSystem::Instance().loading = false;
    StartSelectedLevelOrGoBack();
}

void CGame::UpdatePlaying(float dt)
{
    if (noteTrack.IsPaused()) {
        // No spell effect goes on under the pause overlay.
        for (CParticleEmitter* emitter : {&emitters.amplifiedDamage, &emitters.healing, &emitters.spellRight, &emitters.spellLeft})
            emitter->Reset();
        if (pauseFade < 0.5f)
            pauseFade += dt;
        return;
    }
    cameraDirector.Update();
    UpdateLaneBursts();
    if (pauseFade > 0.0f) { // the game stands still while the overlay fades out
        pauseFade -= dt;
        return;
    }
    StartOrRunSong(dt);
    UpdatePopups();
    CSpellState& spells = CSpellState::Instance();
    if (!spells.IsAnyActive())
        CastSpells();
    UpkeepSpells(dt);
    if (songRunning && CBattleRules::Instance().IsActive())
        CBattleRules::Instance().Update(dt);
    CheckDefeat(dt);
}

void CGame::UpdateLaneBursts()
{
    const CSpellState& spells = CSpellState::Instance();
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!lanes.laneHitActive[lane])
            continue;
        if (lanes.laneHitNew[lane]) {
            lanes.laneHitNew[lane] = false;
            emitters.damageNote[lane].Reset();
            emitters.healingNote[lane].Reset();
        }
        if (spells.damage)
            emitters.damageNote[lane].Update();
        else if (spells.healing)
            emitters.healingNote[lane].Update();
    }
    emitters.hold.Update();
}

void CGame::StartOrRunSong(float dt)
{
    CSoundManager& sound = CSoundManager::Instance();
    if (!songRunning) {
        if (ambiencePending) {
            g_song.savedEffectsVolume = sound.GetEffectsVolume();
            sound.SetEffectsVolume(2.0f * g_song.savedEffectsVolume);
            if (std::strcmp(levelName, "Tavern") == 0)
                sound.PlaySound(sound::kTavernAmbience);
            else if (std::strcmp(levelName, "Forest") == 0)
                sound.PlaySound(sound::kForestAmbience);
            else if (std::strcmp(levelName, "Volcano") == 0)
                sound.PlaySound(sound::kVolcanoAmbience);
            ambiencePending = false;
        }
        return;
    }
    sound.SetEffectsVolume(g_song.savedEffectsVolume);
    if (!noteTrack.IsPlaying(dt) && !g_song.defeatStarted) {
        victoryTimer += dt;
        if (victoryTimer > 1.5f && !g_song.victoryStarted) {
            noteTrack.ClearSong();
            sound.CreateStream("Assets\\Sounds\\Songs\\Victory.ogg", false);
            CBattleRules::Instance().EnemyDies();
            CBattleRules::Instance().Reset();
            sound.PlayStream();
            g_song.victoryStarted = true;
            cameraDirector.Reset();
        }
        if (victoryTimer > 5.0f) {
            noteTrack.ReleaseTextures();
            battle.Reset();
            CNotificationQueue::Instance().Clear();
            TearDownSong();
            state = kStateVictory;
            g_song.victoryStarted = false;
            victoryTimer = 0.0f;
            cameraDirector.Reset();
        }
    }
    if (songRunning)
        ScrollBoard(dt);
}

// The scene, models and HUD textures of the song go; what the note track and battle hold
// is released by the caller first.
void CGame::TearDownSong()
{
    CSceneRegistry::Instance().ClearScene();
    CSceneRegistry::Instance().ClearModels();
    CHudScript::Instance().ReleaseTextures();
    CTextureManager::Instance().UnloadAll();
}

void CGame::UpdatePopups()
{
    CPlayerStats& stats = CPlayerStats::Instance();
    CNotificationQueue& popups = CNotificationQueue::Instance();
    const float life = static_cast<float>(stats.partyLife);
    if (life > stats.partyMaxLife) {
        stats.partyLife = static_cast<int32_t>(stats.partyMaxLife);
    } else if (stats.partyLife < 1 && !g_song.partyDeadShown) {
        popups.Push(kPopupPartyDead);
        g_song.partyDeadShown = true;
    } else if (life < stats.partyQuarterLife && !g_song.lowHealthShown) {
        popups.Push(kPopupLowHealth);
        g_song.lowHealthShown = true;
    } else if (life > stats.partyQuarterLife) {
        g_song.lowHealthShown = false;
    }
    if (stats.enemyLife < 1 && !g_song.enemyDeadShown) {
        popups.Push(kPopupEnemyDead);
        g_song.enemyDeadShown = true;
    }
    if (stats.mana == 100.0f && !g_song.manaFullShown) {
        popups.Push(kPopupFullMana);
        CSoundManager::Instance().PlaySound(sound::kManaFull);
        g_song.manaFullShown = true;
    }
}

void CGame::CastSpells()
{
    CGuitar& guitar = CGuitar::Instance();
    CSpellState& spells = CSpellState::Instance();
    CNotificationQueue& popups = CNotificationQueue::Instance();
    const float mana = CPlayerStats::Instance().mana;
    if (guitar.CastHealing() && mana >= 20.0f) {
        popups.Push(kPopupHealing);
        spells.Cast(kSpellHealing);
        emitters.healing.Reset();
        emitters.spellRight.Reset();
        emitters.spellLeft.Reset();
    } else if (guitar.CastDamage() && mana == 100.0f) {
        popups.Push(kPopupDamage);
        spells.Cast(kSpellDamage);
        emitters.spellRight.Reset();
        emitters.spellLeft.Reset();
    } else if (guitar.CastAttack() && mana == 100.0f) {
        popups.Push(kPopupStrength);
        spells.Cast(kSpellAmplify);
        emitters.amplifiedDamage.Reset();
        emitters.spellRight.Reset();
        emitters.spellLeft.Reset();
    } else if (guitar.CastDefense() && mana == 100.0f) {
        popups.Push(kPopupDefence);
        spells.Cast(kSpellDefence);
        emitters.defence.Reset();
        emitters.spellRight.Reset();
        emitters.spellLeft.Reset();
    }
}

void CGame::UpkeepSpells(float dt)
{
    struct Upkeep {
        int spell;
        float drainPerSecond;
        CParticleEmitter* ownEmitter; // besides the two spell emitters every spell steps
    };
    const Upkeep upkeeps[] = {
        {kSpellHealing, 10.0f, &emitters.healing},
        {kSpellDamage, 10.0f, nullptr},
        {kSpellAmplify, 15.0f, &emitters.amplifiedDamage},
        {kSpellDefence, 15.0f, &emitters.defence},
    };
    CSpellState& spells = CSpellState::Instance();
    CPlayerStats& stats = CPlayerStats::Instance();
    for (const Upkeep& upkeep : upkeeps) {
        if (!IsActive(spells, upkeep.spell))
            continue;
        if (upkeep.ownEmitter)
            upkeep.ownEmitter->Update();
        emitters.spellRight.Update();
        emitters.spellLeft.Update();
        if (upkeep.spell == kSpellDefence)
            spells.StartDefenceLoop();
        stats.mana -= dt * upkeep.drainPerSecond;
        if (stats.mana <= 0.0f) {
            stats.mana = 0.0f;
            spells.End(upkeep.spell);
            g_song.manaFullShown = false;
        }
    }
}

void CGame::CheckDefeat(float dt)
{
    const CPlayerStats& stats = CPlayerStats::Instance();
    const bool freePlay = CWorldMap::Instance().freePlay;
    const bool defeated = freePlay ? stats.morale <= 0 : stats.partyLife <= 0;
    if (!defeated)
        return;
    if (!g_song.defeatStarted) {
        CSceneRegistry::Instance().ClearTrackList(); // the notes vanish from the board
        noteTrack.ClearSong();
        CSoundManager::Instance().CreateStream("Assets\\Sounds\\Songs\\Loss.mp3", true); // started by the defeat state
        CBattleRules::Instance().PartyDies();
        g_song.defeatStarted = true;
    }
    scrollSpeed -= 2.0f * dt; // the board slows to a halt
    boardScrollRate -= 0.3f * dt;
    if (scrollSpeed > 0.0f)
        return;
    noteTrack.ReleaseTextures();
    battle.Reset();
    TearDownSong();
    state = kStateDefeat;
    CBattleRules::Instance().Reset();
    cameraDirector.Reset();
    if (freePlay)
        CFont::Instance().Create("Gigi", 48, 0);
    else
        CFont::Instance().Create("Harrington", 20, 0);
    g_song.defeatStarted = false;
    ResetBoardSpeeds();
}
