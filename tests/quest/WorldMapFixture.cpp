/*
 * Builds the scratch world that the map tests run in: pictures, a marker mesh and level lists on
 * disk, then the map singleton started on top of them. Message boxes are caught in a list that
 * tests can check. Keys are fed through whole map frames, so a tap takes the same path as a
 * player's.
 */
#include "WorldMapFixture.h"

#include "game/Game.h"
#include "platform/MessageBox.h"
#include "scene/SceneFixtures.h"
#include "scene/SceneObject.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

void WorldMapTest::SetUp()
{
    // The last argument 0 keeps a value that the environment has already set.
    setenv("FONTCONFIG_FILE", BARDWYN_FONTS_CONF, 0);
    MenuTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it must be asked for here
    // before the map is started.
    if (IsSkipped())
        return;
    platform::SetMessageBoxHook([this](const std::string& text, const std::string& caption) {
        messages.push_back(text + "|" + caption);
    });
    for (const char* picture : {"Worldmap", "FreePlay", "Wood"})
        WriteTarga(std::string("Assets/Images/Menu/") + picture + ".tga", 0xFFFFFFFFu);
    WriteTarga("Assets/Images/Textures/Marker.tga", 0x2040C0FFu);
    scenetest::WriteFile(scratch / "Assets/Model/WorldMap/Marker.m3d",
                         scenetest::SceneMeshFile(scenetest::Quad(-1, -1, 1, 1, 0), std::vector<scenetest::Influence>(4)).Bytes());
    map.Initialize();
    map.difficulty = 0;
    map.questProgress = 0;
    map.freePlay = false;
}

void WorldMapTest::TearDown()
{
    if (!IsSkipped())
        map.Shutdown();
    // The map is a singleton and outlives the test, so its settings are put back even after a
    // skip.
    map.difficulty = 0;
    map.questProgress = 0;
    map.freePlay = false;
    MenuTest::TearDown();
}

void WorldMapTest::WriteLevelList(const std::string& path, const std::string& countLine,
                                  const std::vector<ListedLevel>& levels) const
{
    std::ostringstream list;
    list << countLine << "\n";
    for (const ListedLevel& level : levels) {
        list << level.title << "\n"
             << "The " << level.title << " Band\n"
             << level.levelName << "\n"
             << "Assets/Model/WorldMap/Marker.m3d\n"
             << "Assets/Images/Textures/Marker.tga\n"
             << "Assets/Sounds/Songs/" << level.title << ".ogg\n"
             << level.scenePath << "\n"
             << "Scripts/" << level.title << ".info\n"
             << "Songs/" << level.title << "_easy.abc\n"
             << "Songs/" << level.title << "_medium.abc\n"
             << "Songs/" << level.title << "_hard.abc\n"
             << level.x << " " << level.z << "\n";
    }
    WriteFile(path, list.str());
}

void WorldMapTest::MapTap(int scancode)
{
    PressKey(scancode);
    MapFrame();
    ReleaseKey(scancode);
    // The second frame lets the map see the key up without moving any pulse on.
    MapFrame(0.0f);
}

float WorldMapTest::MarkerScale(const LevelEntry& entry)
{
    const Matrix4& m = entry.marker->Transform();
    // The length of the first axis, which a rotation of the marker would not change.
    return std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
}
