// CWorldMap's life cycle, the level lists, the per-frame update of a visit and the start of
// the selected level.
#include "quest/WorldMap.h"

#include "game/Game.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "media/SoundManager.h"
#include "media/TextureFile.h"
#include "media/TextureManager.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "quest/Acts.h"
#include "quest/LoadingPage.h"
#include "quest/TextLines.h"
#include "rhythm/HudScript.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"
#include "ui/Cutscene.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystemInternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kQuestList = "Scripts\\worldmap.txt";
constexpr const char* kFreePlayList = "Scripts\\FreeMode.txt";
constexpr const char* kQuestMusic = "Assets/Sounds/Songs/WorldMap.mp3";
constexpr const char* kFreePlayMusic = "Assets/Sounds/Songs/BardwynMap.ogg";
constexpr const char* kPicturePaths[] = {
    "Assets/Images/Menu/Worldmap.tga",
    "Assets/Images/Menu/FreePlay.tga",
    "Assets/Images/Menu/Wood.tga",
};
// A level list is a few kilobytes; anything this large is not one.
constexpr size_t kMaxListBytes = 1u << 20;

constexpr float kQuestZoom = 1.2f;
constexpr float kFreePlayZoom = 0.8f;

// Longest lines of a level list.
constexpr size_t kShortLine = 29; // the count, title, performer, level name
constexpr size_t kPathLine = 99;  // file names

// Markers lie tilted towards the viewer; the Forest's mesh is drawn smaller than the others.
constexpr float kTiltX = 2.1f, kTiltY = 0.0f, kTiltZ = 0.2f;
constexpr float kForestRestingScale = 0.05f;
constexpr float kRestingScale = 0.2f;

struct Pulse {
    float rate; // scale per second
    float lower;
    float upper;
};
constexpr Pulse kForestPulse{0.05f, 0.07f, 0.1f};
constexpr Pulse kMarkerPulse{0.1f, 0.25f, 0.35f};

bool IsForest(const LevelEntry& entry) { return std::strcmp(entry.levelName, "Forest") == 0; }

template <size_t N>
void CopyField(char (&field)[N], std::string_view text)
{
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Reads the lines of a level list with their length limits. A line longer than its limit,
// or the end of the file, stops the reading; every line from there on reads as empty.
class LevelListReader {
public:
    explicit LevelListReader(std::string_view text) : lines(text) {}

    std::string_view Line(size_t limit)
    {
        if (stopped)
            return {};
        const std::optional<std::string_view> line = lines.Next();
        if (!line || line->size() > limit) {
            stopped = true;
            return {};
        }
        return *line;
    }
    // Whether anything is left for another level.
    bool HasMore() const { return !stopped && !lines.AtEnd(); }
    bool Stopped() const { return stopped; }

private:
    TextLines lines;
    bool stopped = false;
};

int ParseCount(std::string_view line)
{
    const long count = std::strtol(std::string(line).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(count, 0L, 1L << 20));
}

} // namespace

struct CWorldMap::LevelLines {
    std::string_view title, performer, levelName, markerMesh, markerTexture, music, scene, info;
    std::string_view charts[kHardest + 1];
    float x = 0.0f, z = 0.0f;

    void Read(LevelListReader& reader)
    {
        title = reader.Line(kShortLine);
        performer = reader.Line(kShortLine);
        levelName = reader.Line(kShortLine);
        for (std::string_view* path : {&markerMesh, &markerTexture, &music, &scene, &info})
            *path = reader.Line(kPathLine);
        for (std::string_view& chart : charts)
            chart = reader.Line(kPathLine);
        const std::string position(reader.Line(kPathLine));
        char* afterX = nullptr;
        x = std::strtof(position.c_str(), &afterX);
        z = std::strtof(afterX, nullptr);
    }
};

CWorldMap& CWorldMap::Instance()
{
    static CWorldMap worldMap;
    return worldMap;
}

void CWorldMap::Initialize()
{
    if (pictures[0])
        glDeleteTextures(kPictureCount, pictures);
    glGenTextures(kPictureCount, pictures);
    picturesRead = false; // start-up shows the menus first: read when the map is first drawn
    questProgress = 0;
    zoom = kQuestZoom;
    pulse = 0.1f;
    freePlay = false;
    selectedLevel = 0;
    freePlayReturnLevel = 0;
    // The map pictures stand upright; the camera sits below and in front of them, tilted up,
    // so that the map looks like a table top receding into the distance.
    camera = CCamera{};
    camera.Pitch(-0.6f);
    camera.MoveAlongUp(-3.0f);
    camera.MoveAlongDirection(-4.9f);
}

void CWorldMap::RemoveMarkersFromScene()
{
    CSceneRegistry& registry = CSceneRegistry::Instance();
    for (LevelEntry& entry : levels) {
        if (entry.marker)
            registry.RemoveFromSceneList(entry.marker);
        entry.marker = nullptr;
    }
}

void CWorldMap::Enter()
{
    RemoveMarkersFromScene();
    CSceneRegistry::Instance().ClearScene();
    CSceneRegistry::Instance().ClearModels();
    selectedLevel = 0;
    levels.clear();
    CTextureManager::Instance().UnloadAll();

    zoom = freePlay ? kFreePlayZoom : kQuestZoom;
    std::vector<unsigned char> list;
    const char* listFile = freePlay ? kFreePlayList : kQuestList;
    platform::ReadWholeFile(listFile, list, kMaxListBytes);
    ReadLevelList(std::string_view(reinterpret_cast<const char*>(list.data()), list.size()));
    lastLevel = static_cast<int>(levels.size()) - 1;
    // Back from a song, the free-play list stands on the song just played.
    if (freePlay && lastLevel >= 0)
        selectedLevel = std::clamp(freePlayReturnLevel, 0, lastLevel);
    if (levels.empty())
        platform::ShowMessageBox("The level list " + platform::NativePath(listFile) +
                                     " is missing or damaged; it offers no level to play.",
                                 "Damaged data", platform::MessageIcon::Warning);

    CSoundManager::Instance().CreateStream(freePlay ? kFreePlayMusic : kQuestMusic, true);
    // The map prints in its own font whichever screen came before (a song, a result page, the
    // pause menu each leave another). The list's rows take the display face at 14 pixels, so
    // that a title, its performer and its figures fit one row of the scroll. The quest map's
    // info lines take the text face, which fits "As Performed by:" before the performer's name.
    if (freePlay)
        CFont::Instance().Create("Harrington", 14, 0);
    else
        CFont::Instance().Create("Tahoma", 16, 0);
    mapMusicPending = true;
}

void CWorldMap::ReadLevelList(std::string_view listText)
{
    LevelListReader reader(listText);
    const int count = ParseCount(reader.Line(kShortLine));
    const int wanted = freePlay ? count : questProgress + 1;
    for (int i = 0; i < wanted && reader.HasMore(); ++i) {
        LevelLines lines;
        lines.Read(reader);
        // A damaged list keeps the complete levels before the damage.
        if (reader.Stopped())
            break;
        if (difficulty >= 0 && difficulty <= kHardest)
            AddLevel(lines, difficulty);
    }
}

void CWorldMap::AddLevel(const LevelLines& lines, int chartLine)
{
    CSceneRegistry& registry = CSceneRegistry::Instance();
    CTextureManager& textures = CTextureManager::Instance();

    LevelEntry entry;
    auto mesh = std::make_unique<CSceneMesh>();
    mesh->Load(lines.markerMesh);
    entry.markerMeshIndex = registry.AddMesh(std::move(mesh));
    entry.marker = registry.CreateSceneObject(entry.markerMeshIndex);
    entry.markerTextureIndex = textures.LoadTexture(lines.markerTexture);
    entry.marker->SetTexture(textures.GetTexture(entry.markerTextureIndex));
    entry.marker->SetShown(true);

    CopyField(entry.title, lines.title);
    CopyField(entry.performer, lines.performer);
    CopyField(entry.levelName, lines.levelName);
    entry.position = {lines.x, 0.0f, lines.z};
    CopyField(entry.musicPath, lines.music);
    CopyField(entry.chartPath, lines.charts[chartLine]);
    CopyField(entry.scenePath, lines.scene);
    entry.info = ReadLevelInfo(lines.info);
    if (freePlay)
        entry.figures = ReadSongListFigures(entry.chartPath);
    PoseMarker(entry, RestingScale(entry));

    levels.push_back(entry);
    registry.AddToSceneList(entry.marker);
}

float CWorldMap::RestingScale(const LevelEntry& entry) { return IsForest(entry) ? kForestRestingScale : kRestingScale; }

void CWorldMap::PoseMarker(const LevelEntry& entry, float scale)
{
    if (!entry.marker)
        return;
    entry.marker->Transform().SetIdentity();
    entry.marker->Scale(scale, scale, scale);
    entry.marker->SetTranslation(entry.position.x, entry.position.y, entry.position.z);
    entry.marker->Rotate(kTiltX, kTiltY, kTiltZ);
}

void CWorldMap::Update(float frameSeconds)
{
    CQRT_DirectInput::Instance().ReadAll();
    CSoundManager& sound = CSoundManager::Instance();
    if (mapMusicPending) {
        sound.PlayStream();
        mapMusicPending = false;
    }
    sound.Update();

    if (levels.empty()) { // a damaged list: Enter has said so; nothing to choose here
        BackToMainMenu();
        return;
    }
    PulseSelectedMarker(frameSeconds);
    MoveSelection();
    // Confirm wins over a Back in the same frame: leaving for the menu as well would strand
    // the act that Confirm has just started (its script open, the effects volume doubled).
    CGuitar& guitar = CGuitar::Instance();
    if (guitar.Confirm())
        ConfirmSelection();
    else if (guitar.Back())
        BackToMainMenu();
}

void CWorldMap::PulseSelectedMarker(float frameSeconds)
{
    selectedLevel = std::clamp(selectedLevel, 0, LastRow());
    if (OnYourSongs())
        return; // a row without a marker
    const LevelEntry& entry = levels[static_cast<size_t>(selectedLevel)];
    const bool forest = IsForest(entry);
    const Pulse& bounds = forest ? kForestPulse : kMarkerPulse;
    float& value = forest ? forestPulse : pulse;
    const float step = bounds.rate * frameSeconds;
    value += pulseGrowing ? step : -step;
    if (value > bounds.upper) {
        value = bounds.upper;
        pulseGrowing = false;
    }
    if (value <= bounds.lower) {
        value = bounds.lower;
        pulseGrowing = true;
    }
    PoseMarker(entry, value);
}

void CWorldMap::MoveSelection()
{
    CGuitar& guitar = CGuitar::Instance();
    const int previous = selectedLevel;
    if (guitar.StrumUp())
        selectedLevel = selectedLevel > 0 ? selectedLevel - 1 : LastRow();
    if (guitar.StrumDown())
        selectedLevel = selectedLevel < LastRow() ? selectedLevel + 1 : 0;
    if (selectedLevel == previous || previous > lastLevel)
        return;
    // The marker left behind comes to rest; the new one starts shrinking from the value the
    // pulse last had.
    const LevelEntry& left = levels[static_cast<size_t>(previous)];
    PoseMarker(left, RestingScale(left));
    pulseGrowing = false;
}

void CWorldMap::ConfirmSelection()
{
    if (OnYourSongs()) {
        TheGame().OpenSongBrowser();
        mapMusicPending = true;
        return;
    }
    const char* act = freePlay ? nullptr : ActScript(levels[static_cast<size_t>(selectedLevel)].levelName);
    if (freePlay)
        freePlayReturnLevel = selectedLevel;
    if (act)
        CCutscene::Instance().Start(act);
    else
        OpenLoadingPage();
    mapMusicPending = true;
    UnloadMarkers(); // releases the map's music too
}

bool CWorldMap::StartSelectedLevel()
{
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(levels.size()))
        return false;
    LevelEntry& entry = levels[static_cast<size_t>(selectedLevel)];
    if (!TheGame().LoadLevel(entry.musicPath, entry.chartPath, entry.scenePath, entry.info, entry.levelName))
        return false;
    // A retry or a restart plays at once, in the song's font; behind the loading page the page
    // keeps its own until the player starts the song.
    if (g_currentPage == menu::kLoadingPage)
        UseLoadingPageFont();
    else
        CFont::Instance().Create("Tahoma", 14, 0);
    // The font is part of the load (its first making in a process can take a tenth of a
    // second), so its time must not reach the song's first frame either.
    TheGame().RestartFrameTimer();
    return true;
}

void CWorldMap::BackToMainMenu()
{
    UnloadMarkers();
    freePlayReturnLevel = 0; // the next visit from the menu starts at the top of the list
    TheGame().state = kStateMenu;
    CHudScript::Instance().Load("Scripts/Hud.lua");
    g_currentPage = menu::kMainMenuPage;
    CFont::Instance().Create("Harrington", 26, 0);
}

void CWorldMap::UnloadMarkers()
{
    RemoveMarkersFromScene();
    CSoundManager::Instance().ReleaseStream();
    CSceneRegistry::Instance().ClearScene();
    CSceneRegistry::Instance().ClearModels();
    CTextureManager::Instance().UnloadAll();
}

void CWorldMap::Shutdown()
{
    RemoveMarkersFromScene();
    levels.clear();
    lastLevel = -1;
    selectedLevel = 0;
    freePlayReturnLevel = 0;
    CSceneRegistry::Instance().ClearScene();
    CTextureManager::Instance().UnloadAll();
    CSoundManager::Instance().ReleaseStream();
    if (pictures[0])
        glDeleteTextures(kPictureCount, pictures);
    std::fill(std::begin(pictures), std::end(pictures), 0u);
    picturesRead = false;
}

void CWorldMap::ReadPicturesOnce()
{
    if (picturesRead || !pictures[0])
        return;
    for (int i = 0; i < kPictureCount; ++i)
        LoadTextureFile(kPicturePaths[i], pictures[i], texture_settings::kWorldMapPicture);
    picturesRead = true;
}
