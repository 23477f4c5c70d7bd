// Start-up and shutdown of the game object: the fixed asset lists live here.
#include "game/Game.h"

#include "app/ControllerSettings.h"
#include "app/Settings.h"

#include "battle/BattleRules.h"
#include "game/NotificationQueue.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "media/TextureFile.h"
#include "media/TextureManager.h"
#include "platform/FileSystem.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/SceneRegistry.h"
#include "ui/Cutscene.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

// Brings the game object from nothing to the menu and takes it down again. Initialize works
// through the fixed lists of emitter files, page scripts and sound numbers, connects the battle
// and the camera to the objects that use them, and sets the initialized flag last. Shutdown does
// nothing without that flag; it ends a running song first, then stops the battle and frees the
// scene and the textures. Both need a current GL context, since they create and delete textures.
struct EmitterFiles {
    const char* settings;
    const char* picture;
};

constexpr EmitterFiles kHealing{"Assets/Particle Effects/healing.kzp", "Assets/Images/Textures/healingNoteParticle.tga"};
constexpr EmitterFiles kAmplifiedDamage{"Assets/Particle Effects/ampdamage.kzp", "Assets/Images/Textures/flameParticle.tga"};
constexpr EmitterFiles kDefence{"Assets/Particle Effects/defense.kzp", "Assets/Images/Textures/shieldParticle.tga"};
// The two spell emitters and the defence emitter share one picture and differ in their settings
// file.
constexpr EmitterFiles kSpellRight{"Assets/Particle Effects/spellRight.kzp", "Assets/Images/Textures/shieldParticle.tga"};
constexpr EmitterFiles kSpellLeft{"Assets/Particle Effects/spellLeft.kzp", "Assets/Images/Textures/shieldParticle.tga"};
constexpr EmitterFiles kHold{"Assets/Particle Effects/hold.kzp", "Assets/Images/Textures/doublenote.tga"};
constexpr EmitterFiles kDamageNote{"Assets/Particle Effects/damageNote.kzp", "Assets/Images/Textures/damageNoteParticle.tga"};
constexpr EmitterFiles kHealingNote{"Assets/Particle Effects/healingNote.kzp", "Assets/Images/Textures/healingNoteParticle.tga"};

void Load(CParticleEmitter& emitter, const EmitterFiles& files) { emitter.Load(files.settings, files.picture); }

// The page number is what LoadPage registers the script under. It is independent of the position
// in the table, and the numbers have gaps.
struct PageScript {
    const char* path;
    int page;
};

// Registered in this order.
constexpr PageScript kPageScripts[] = {
    {"Scripts/Studio.lua", 0},       {"Scripts/GameCompany.lua", 1}, {"Scripts/Menu.lua", 3},
    {"Scripts/Options.lua", 4},      {"Scripts/Sound.lua", 5},       {"Scripts/Difficulty.lua", 7},
    {"Scripts/Score_Win.lua", 13},   {"Scripts/Score_Lose.lua", 14}, {"Scripts/Score_Info.lua", 12},
    {"Scripts/Test.lua", 16},        {"Scripts/LoadScreen1.lua", 8},
};

// Start-up creates the effects in this order of their numbers.
constexpr int kEffectLoadOrder[] = {6,  7,  8,  9,  10, 0,  1,  13, 12, 11, 16, 17, 18, 19, 20, 21, 24,
                                    25, 26, 14, 15, 22, 23, 33, 34, 35, 36, 27, 28, 29, 30, 31, 32, 37};

// Goes by the order list and looks up each number in the file table, so files that share a number
// are all created, in table order. A file whose number is missing from the order list is not
// created: a new effect needs an entry in both.
void CreateSoundEffects(CSoundManager& sound)
{
    for (int id : kEffectLoadOrder)
        for (const sound::EffectFile& file : sound::kEffectFiles)
            if (file.id == id)
                sound.CreateSound(file.path, file.id, file.looping);
}

// strncpy fills the rest of the field with zeros, so a short label leaves nothing of a longer one
// behind it.
void FillPauseItem(PauseItem& item, bool selected, float x, float y, const char* label, int target)
{
    item.selected = selected;
    item.x = x;
    item.y = y;
    std::strncpy(item.label, label, sizeof item.label - 1);
    item.target = target;
}

} // namespace

// Damage and healing bursts have an emitter for each lane, because every lane restarts its burst
// at its own hits. The hold effect is a single emitter drawn in several lanes.
void CGame::LoadEmitters()
{
    Load(emitters.healing, kHealing);
    Load(emitters.amplifiedDamage, kAmplifiedDamage);
    Load(emitters.defence, kDefence);
    Load(emitters.spellRight, kSpellRight);
    Load(emitters.spellLeft, kSpellLeft);
    Load(emitters.hold, kHold);
    for (CParticleEmitter& emitter : emitters.damageNote)
        Load(emitter, kDamageNote);
    for (CParticleEmitter& emitter : emitters.healingNote)
        Load(emitter, kHealingNote);
}

void CGame::LoadFixedPictures()
{
    // Two texture names are made for the whole array; the remaining entries become copies of the
    // second name. Shutdown therefore deletes two names, and a spell given its own picture would
    // need changes in both places.
    glGenTextures(2, boardTextures);
    LoadTextureFile("Assets/Images/Textures/celticparchment.tga", boardTextures[0], texture_settings::kFretboard);
    LoadTextureFile("Assets/Images/Textures/magicparchment.tga", boardTextures[1], texture_settings::kFretboard);
    // The four spells' boards show one picture: one texture serves them all.
    std::fill(std::begin(boardTextures) + 2, std::end(boardTextures), boardTextures[1]);
    glGenTextures(1, &pauseScreenTexture);
    glGenTextures(1, &enemyBarTexture);
    glGenTextures(1, &lifeBarTexture);
    LoadTextureFile("Assets/Images/Menu/PauseScreen.tga", pauseScreenTexture, texture_settings::kGamePicture);
    LoadTextureFile("Assets/Images/Textures/enemybar.tga", enemyBarTexture, texture_settings::kGamePicture);
    LoadTextureFile("Assets/Images/Textures/lifebar.tga", lifeBarTexture, texture_settings::kGamePicture);
}

// The order carries meaning: the menu is initialized before its pages are loaded, the effects
// exist before their volume is set, and the camera is attached before its home shot is taken.
void CGame::Initialize(int screenWidth, int screenHeight)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Saves interrupted by a crash or a kill left their temporary files beside the saves.
    platform::RemoveInterruptedWrites(".", {".sav"});
    platform::RemoveInterruptedWrites("Assets/Songs", {".hss", ".acc"});
    LoadEmitters();
    state = kStateMenu;
    width = screenWidth;
    height = screenHeight;

    CQRT_DirectInput::Instance().Initialize(true);
    // The lookup of saved profiles is handed over before Initialize, so it is in place when the
    // guitar starts.
    CGuitar::Instance().SetProfileSource([](const std::string& guid, const std::string& name) {
        return SavedControllerProfile(CSettings::Instance(), guid, name);
    });
    CGuitar::Instance().Initialize();
    CPlayerStats::Instance();
    CFont::Instance().Create("Tahoma", 14, 0);

    CMenuSystem& menu = CMenuSystem::Instance();
    CHudScript::Instance().Load("Scripts/Hud.lua");
    menu.Initialize(width, height);
    for (const PageScript& script : kPageScripts)
        menu.LoadPage(script.path, script.page);
    menu.highScores = &highScoreTable;
    // Page 0 is the number Scripts/Studio.lua was registered under above.
    g_currentPage = 0;

    CCutscene::Instance();
    for (int i = 0; i < 12; ++i) {
        fretLines[i][0] = 0.6f;
        // Twelve lines, half a unit apart, from y 3.0 down to -2.5. Twelve times 0.5 is the
        // board's length of 6, so the spacing also holds across the edge where ScrollBoard wraps
        // them.
        fretLines[i][1] = 3.5f - 0.5f * static_cast<float>(i + 1);
    }
    CWorldMap::Instance().Initialize();

    CSoundManager& sound = CSoundManager::Instance();
    CBattleRules::Instance().AttachBattle(&battle);
    CSpellState::Instance().SetCameraDirector(&cameraDirector);
    noteTrack.Initialize(lanes, song.pauseFade);
    CreateSoundEffects(sound);
    const SettingsValues& chosen = CSettings::Instance().Values();
    sound.SetMusicVolume(chosen.musicVolume);
    sound.SetEffectsVolume(chosen.effectsVolume);

    LoadFixedPictures();
    // The first item starts as the selected one, which matches the SelectPauseItem(0) that
    // ResetSong calls after each song.
    FillPauseItem(pauseItems[0], true, 373, 300, "Resume", 0);
    FillPauseItem(pauseItems[1], false, 355, 340, "Restart Song", 15);
    FillPauseItem(pauseItems[2], false, 360, 380, "World Map", 9);
    loadRequested = false;
    boardOffset = 0.0f;

    cameraDirector.SetCamera(&camera);
    // The home shot is wherever the camera stands at this moment, so code that moves the camera
    // during start-up must come after this line or the home moves too.
    cameraDirector.SetHome(camera.Shot());
    initialized = true;
}

// A second call, or one without Initialize before it, returns at once. ResetSong comes first
// because it still uses the note track, the HUD, the sound and the spells, which are cleared or
// released further down.
void CGame::Shutdown()
{
    if (!initialized)
        return;
    initialized = false;
    ResetSong(); // a song quit half-way leaves no raised volume, spell or pause behind
    for (CParticleEmitter* emitter : {&emitters.healing, &emitters.amplifiedDamage, &emitters.defence,
                                      &emitters.spellRight, &emitters.spellLeft, &emitters.hold})
        emitter->Release();
    for (CParticleEmitter& emitter : emitters.healingNote)
        emitter.Release();
    for (CParticleEmitter& emitter : emitters.damageNote)
        emitter.Release();
    CCutscene::Instance().Shutdown();
    CQRT_DirectInput::Instance().Shutdown();
    CHudScript::Instance().ReleaseTextures();
    battle.Reset(); // stops the battle thread before the scene it skins is freed
    // The rules and spells outlive this game: they must not reach its battle or camera.
    CBattleRules::Instance().AttachBattle(nullptr);
    CSpellState::Instance().SetCameraDirector(nullptr);
    CSceneRegistry::Instance().ClearScene();
    CSceneRegistry::Instance().ClearModels();
    // The kept picture shows objects that have just been freed, so it must not be restored
    // afterwards.
    staticScene.Forget();
    CFont::DeleteInstance();
    CTextureManager::Instance().UnloadAll();
    noteTrack.ClearSong();
    noteTrack.ReleaseTextures();
    CNotificationQueue::Instance().Clear();
    glDeleteTextures(2, boardTextures);
    // Clears the entire array and not just the two deleted names, since the other entries are
    // copies of the second one.
    std::fill(std::begin(boardTextures), std::end(boardTextures), 0u);
    glDeleteTextures(1, &pauseScreenTexture);
    glDeleteTextures(1, &enemyBarTexture);
    glDeleteTextures(1, &lifeBarTexture);
    CMenuSystem::Instance().Shutdown();
    CWorldMap::Instance().Shutdown();
}
