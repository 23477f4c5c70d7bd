// The gameplay update: pause fade, lane bursts, song start-up and end, pop-ups, spells and
// their mana, the battle, and defeat.
#include "game/Game.h"

#include "battle/BattleRules.h"
#include "game/NotificationQueue.h"
#include "input/Guitar.h"
#include "media/Font.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "media/TextureManager.h"
#include "rhythm/MusicDimming.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/SceneRegistry.h"
#include "ui/Credits.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"


namespace {

// Advances the game by one frame, with most of the work in a song. UpdatePlaying passes through a
// chain of steps that can each end the frame: a watched run that was left, the pause and its fade,
// a song that was won, a practice run without battle. What remains handles pop-ups, spells, the
// battle and defeat. The SongState in song carries the timers and one-time flags between frames,
// and drawing sets its songRunning once the intro is over. A win and a loss both go through
// LeaveSong, which frees the level and resets that state before the new game state is set.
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
    FollowController();
    switch (state) {
    case kStatePlaying: UpdatePlaying(dt); break;
    case kStateLoading: UpdateLoading(); break;
    case kStateCredits: CCredits::Instance().Step(dt); break;
    default: break;
    }
}

// Asks for a lost controller in every state, before the test for a song, and not just while one is
// played.
void CGame::FollowController()
{
    CGuitar& guitar = CGuitar::Instance();
    const bool lost = guitar.TakeControllerLost();
    if (state != kStatePlaying)
        return;
    if (lost) {
        // TogglePause would resume a game that is already paused, hence the test.
        if (!noteTrack.IsPaused())
            noteTrack.TogglePause();
        song.controllerNotice = "The controller was unplugged. Plug it in again to play on.";
    } else if (!song.controllerNotice.empty() && guitar.PlayingJoystick() >= 0) {
        song.controllerNotice = "The controller is back. Resume when you are ready.";
    }
    // The notice lives as long as the pause: it goes once the player has resumed, whether or not a
    // controller came back.
    if (!noteTrack.IsPaused())
        song.controllerNotice.clear();
}

void CGame::UpdateLoading()
{
    if (loadRequested) { // draw the loading page once more before the load blocks the frame
        loadRequested = false;
        return;
    }
    // The state is set before the level is started, so that a start which changes it has the last
    // word.
    state = kStateMenu;
    CMenuSystem::Instance().loading = false;
    StartSelectedLevelOrGoBack();
}

void CGame::UpdatePlaying(float dt)
{
    if (!FollowWatchedRun(dt))
        return; // the watcher left the run
    if (noteTrack.IsPaused()) {
        // No spell effect goes on under the pause overlay.
        for (CParticleEmitter* emitter : {&emitters.amplifiedDamage, &emitters.healing, &emitters.spellRight, &emitters.spellLeft})
            emitter->Reset();
        // pauseFade climbs to about half a second during the pause and runs down after it, so the
        // player gets that long to get ready before the notes move again.
        if (song.pauseFade < 0.5f)
            song.pauseFade += dt;
        return;
    }
    cameraDirector.Update(dt);
    UpdateLaneBursts(dt);
    if (song.pauseFade > 0.0f) { // the game stands still while the overlay fades out
        song.pauseFade -= dt;
        return;
    }
    StartOrRunSong(dt);
    // LeaveSong has already freed the level and reset song, so the steps below would work on a
    // song that is gone.
    if (state != kStatePlaying)
        return; // won and torn down in this frame
    if (practice)
        return; // no battle, no spells: only the notes
    UpdatePopups();
    CSpellState& spells = CSpellState::Instance();
    // One spell at a time: a new one can be cast only after the mana of the last has run out. A
    // spell cast here already drains mana in this frame, through UpkeepSpells.
    if (!spells.IsAnyActive())
        CastSpells();
    UpkeepSpells(dt);
    if (song.songRunning && CBattleRules::Instance().IsActive())
        CBattleRules::Instance().Update(dt);
    CheckDefeat(dt);
}

void CGame::UpdateLaneBursts(float dt)
{
    const CSpellState& spells = CSpellState::Instance();
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!lanes.laneHitActive[lane])
            continue;
        // laneHitNew marks a hit not yet seen here. It is cleared and both bursts restart, so a
        // quick second hit shows from its beginning whichever spell is active.
        if (lanes.laneHitNew[lane]) {
            lanes.laneHitNew[lane] = false;
            emitters.damageNote[lane].Reset();
            emitters.healingNote[lane].Reset();
        }
        if (spells.damage)
            emitters.damageNote[lane].Advance(dt);
        else if (spells.healing)
            emitters.healingNote[lane].Advance(dt);
    }
    emitters.hold.Advance(dt);
}

namespace {
constexpr float kPracticeRestDelay = 1.0f; // seconds between the end of a practice part and its repeat
} // namespace

// Before the song runs, the level's ambience is started once at double volume. Afterwards this
// method scrolls the board and watches for the end of the notes, which leads to a repeat in
// practice and to victory otherwise.
void CGame::StartOrRunSong(float dt)
{
    CSoundManager& sound = CSoundManager::Instance();
    if (!song.songRunning) {
        if (song.ambiencePending) {
            // The player's volume is kept before it is doubled: 0.4 becomes 0.8 and returns to 0.4
            // when the song runs, or in ResetSong if it ends sooner.
            song.savedEffectsVolume = sound.GetEffectsVolume();
            song.effectsRaised = true;
            sound.SetEffectsVolume(2.0f * song.savedEffectsVolume);
            sound.PlaySound(sound::AmbienceOfLevel(levelName));
            song.ambiencePending = false;
        }
        return;
    }
    if (song.effectsRaised) {
        sound.SetEffectsVolume(song.savedEffectsVolume);
        song.effectsRaised = false;
    }
    if (practice && !noteTrack.IsPlaying(dt)) {
        // The part is through: once its last notes have left the board, again or back.
        song.victoryTimer += dt;
        // Practice borrows victoryTimer for its rest, as a practice run never reaches the victory
        // steps below.
        if (song.victoryTimer > kPracticeRestDelay)
            EndPracticeRun();
        else
            ScrollBoard(dt);
        return;
    }
    // A defeat also clears the notes from the track, so without the defeatStarted test a lost song
    // could go on to be counted as won.
    if (!noteTrack.IsPlaying(dt) && !song.defeatStarted) {
        song.victoryTimer += dt;
        // Victory has two stages on one timer: at 1.5 seconds the music starts and the enemy dies,
        // once thanks to victoryStarted; at 5 seconds the song is left, after about 3.5 seconds of
        // music.
        if (song.victoryTimer > 1.5f && !song.victoryStarted) {
            noteTrack.ClearSong();
            sound.CreateStream("Assets\\Sounds\\Songs\\Victory.ogg", false);
            CBattleRules::Instance().EnemyDies();
            CBattleRules::Instance().Reset();
            sound.PlayStream();
            song.victoryStarted = true;
            cameraDirector.Reset();
        }
        if (song.victoryTimer > 5.0f) {
            LeaveSong(); // the victory music plays on
            CWorldMap::Instance().SaveWonLevel();
            state = kStateVictory;
            return;
        }
    }
    ScrollBoard(dt);
}

// Undoes what a song changes outside its own state: volume, pause, spells, pop-ups and the HUD's
// slide. Shutdown and LeaveSong both rely on it.
void CGame::ResetSong()
{
    CSoundManager& sound = CSoundManager::Instance();
    if (song.effectsRaised)
        sound.SetEffectsVolume(song.savedEffectsVolume);
    RestoreMusic(sound);
    if (noteTrack.IsPaused())
        noteTrack.TogglePause();
    noteTrack.ResumePendingSound(); // the sound is not left paused either
    CSpellState::Instance().Reset();
    CNotificationQueue::Instance().Clear();
    CHudScript::Instance().ResetSlide();
    SelectPauseItem(0);
    // Comes last, because it wipes effectsRaised and savedEffectsVolume, which are needed above to
    // restore the volume.
    song = SongState{};
}

void CGame::LeaveSong()
{
    noteTrack.ReleaseTextures();
    battle.Reset(); // stops the battle thread before the scene it skins is freed
    CBattleRules::Instance().Reset();
    CSceneRegistry::Instance().ClearTrackList();
    CSceneRegistry::Instance().ClearScene();
    CSceneRegistry::Instance().ClearModels();
    staticScene.Forget();
    CHudScript::Instance().ReleaseTextures();
    CTextureManager::Instance().UnloadAll();
    CSoundManager::Instance().StopEffects();
    cameraDirector.Reset();
    ResetSong();
}

// The flags keep a pop-up from being pushed again in each frame. Low health is armed again once
// life rises above a quarter: with a quarter of 50, a life of 49 warns, 50 changes nothing and 51
// arms it. The two death pop-ups stay silent until the song is reset.
void CGame::UpdatePopups()
{
    CPlayerStats& stats = CPlayerStats::Instance();
    CNotificationQueue& popups = CNotificationQueue::Instance();
    const float life = static_cast<float>(stats.partyLife);
    if (life > stats.partyMaxLife) {
        stats.partyLife = static_cast<int32_t>(stats.partyMaxLife);
    } else if (stats.partyLife < 1 && !song.partyDeadShown) {
        popups.Push(kPopupPartyDead);
        song.partyDeadShown = true;
    } else if (life < stats.partyQuarterLife && !song.lowHealthShown) {
        popups.Push(kPopupLowHealth);
        song.lowHealthShown = true;
    } else if (life > stats.partyQuarterLife) {
        song.lowHealthShown = false;
    }
    if (stats.enemyLife < 1 && !song.enemyDeadShown) {
        popups.Push(kPopupEnemyDead);
        song.enemyDeadShown = true;
    }
    if (stats.mana == 100.0f && !song.manaFullShown) {
        popups.Push(kPopupFullMana);
        CSoundManager::Instance().PlaySound(sound::kManaFull);
        song.manaFullShown = true;
    }
}

// Returns the spell to cast now, or 0 for none. In live play healing needs 20 mana and the others
// a full 100; if several are asked for at once, healing is tested first.
int CGame::SpellCast(float mana)
{
    // A watched run casts what its player cast, when its player cast it: the mana of the
    // playback may differ by a frame's drain.
    if (watch)
        return watch->TakeSpellDue(noteTrack.JudgedUntil());
    CGuitar& guitar = CGuitar::Instance();
    if (guitar.CastHealing() && mana >= 20.0f)
        return kSpellHealing;
    if (guitar.CastDamage() && mana == 100.0f)
        return kSpellDamage;
    if (guitar.CastAttack() && mana == 100.0f)
        return kSpellAmplify;
    if (guitar.CastDefense() && mana == 100.0f)
        return kSpellDefence;
    return 0;
}

void CGame::CastSpells()
{
    const int spell = SpellCast(CPlayerStats::Instance().mana);
    if (spell == 0)
        return;
    CNotificationQueue& popups = CNotificationQueue::Instance();
    switch (spell) {
    case kSpellHealing:
        popups.Push(kPopupHealing);
        emitters.healing.Reset();
        break;
    case kSpellDamage: popups.Push(kPopupDamage); break;
    case kSpellAmplify:
        popups.Push(kPopupStrength);
        emitters.amplifiedDamage.Reset();
        break;
    default:
        popups.Push(kPopupDefence);
        emitters.defence.Reset();
        break;
    }
    // The emitters are reset along with the cast, so the effects start afresh and not where the
    // last spell left them.
    CSpellState::Instance().Cast(spell);
    emitters.spellRight.Reset();
    emitters.spellLeft.Reset();
    // Records the spell with the same clock, JudgedUntil, that SpellCast uses to ask a watched run
    // for its due spell; the two must stay alike or replays cast at the wrong moment.
    if (spellRecorder)
        spellRecorder(spell, noteTrack.JudgedUntil());
}

void CGame::UpkeepSpells(float dt)
{
    struct Upkeep {
        int spell;
        float drainPerSecond;
        CParticleEmitter* ownEmitter; // besides the two spell emitters every spell steps
    };
    // A full 100 mana lasts 10 seconds at a drain of 10 and about 6.7 at 15. Damage has no emitter
    // here because its bursts belong to the lanes and advance in UpdateLaneBursts.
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
            upkeep.ownEmitter->Advance(dt);
        emitters.spellRight.Advance(dt);
        emitters.spellLeft.Advance(dt);
        if (upkeep.spell == kSpellDefence)
            spells.StartDefenceLoop();
        stats.mana -= dt * upkeep.drainPerSecond;
        // The drain can overshoot: 0.1 mana less 0.2 gives -0.1, so it is set to 0 before the
        // spell ends. The full-mana pop-up is armed again here too.
        if (stats.mana <= 0.0f) {
            stats.mana = 0.0f;
            spells.End(upkeep.spell);
            song.manaFullShown = false;
        }
    }
}

// Free play is lost by morale, a quest level by the party's life. The loss starts once, then this
// method runs on in each frame until the board has stopped, and only then leaves the song.
void CGame::CheckDefeat(float dt)
{
    const CPlayerStats& stats = CPlayerStats::Instance();
    const bool freePlay = CWorldMap::Instance().freePlay;
    const bool defeated = freePlay ? stats.morale <= 0 : stats.partyLife <= 0;
    if (!defeated)
        return;
    if (!song.defeatStarted) {
        CSceneRegistry::Instance().ClearTrackList(); // the notes vanish from the board
        noteTrack.ClearSong();
        // The loss music takes over from the song's at once, with no silence between them.
        CSoundManager::Instance().CreateStream("Assets\\Sounds\\Songs\\Loss.mp3", true);
        CSoundManager::Instance().PlayStream();
        CBattleRules::Instance().PartyDies();
        song.defeatStarted = true;
    }
    // ScrollBoard reads both speeds, so the board visibly slows. A scroll speed of 3 takes 1.5
    // seconds to reach zero, and the defeat state waits until then.
    song.scrollSpeed -= 2.0f * dt; // the board slows to a halt
    song.boardScrollRate -= 0.3f * dt;
    if (song.scrollSpeed > 0.0f)
        return;
    LeaveSong(); // the loss music plays on
    state = kStateDefeat;
    if (freePlay)
        CFont::Instance().Create("Gigi", 48, 0);
    else
        CFont::Instance().Create("Harrington", 20, 0);
}
