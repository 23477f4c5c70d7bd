// The generated asset pack read back with the game's own readers: every picture decodes,
// every mesh, model, skeleton and animation loads whole with its indices in range, and every
// file the level data names exists and parses.
#include "battle/BattleFile.h"
#include "media/ImageReaders.h"
#include "platform/FileSystem.h"
#include "quest/LevelInfo.h"
#include "scene/Animation.h"
#include "scene/CameraDirector.h"
#include "scene/LevelScene.h"
#include "scene/Model.h"
#include "scene/ParticleEmitter.h"
#include "scene/SceneMesh.h"
#include "scene/Skeleton.h"
#include "scene/Skinning.h"

#include "ui/CreditPortraits.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build passes this folder in. Paths below are relative to it, including those read from the
// level data.
const fs::path kData = BARDWYN_DATA_DIR;

std::vector<unsigned char> Bytes(const std::string& relativePath)
{
    std::vector<unsigned char> bytes;
    // A failed read is reported but does not end the test: the caller gets the buffer as it is and
    // goes on to its own checks.
    EXPECT_TRUE(platform::ReadWholeFile((kData / relativePath).string(), bytes)) << relativePath;
    return bytes;
}

uint32_t U32At(const std::vector<unsigned char>& bytes, size_t offset)
{
    uint32_t value = 0;
    // An offset too near the end gives 0 instead of a read outside the buffer. memcpy is used
    // because the offset need not be aligned for a 32-bit value.
    if (offset + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void ExpectPicture(const std::string& relativePath)
{
    const std::vector<unsigned char> file = Bytes(relativePath);
    int width = 0, height = 0;
    PixelBuffer pixels;
    // The extension alone picks the decoder, and whatever is not .bmp goes to the TGA one. The two
    // GL formats that decoder fills in are not looked at.
    if (fs::path(relativePath).extension() == ".bmp") {
        pixels = DecodeBMP(file.data(), file.size(), width, height);
    } else {
        GLint internalFormat = 0;
        GLenum pixelFormat = 0;
        pixels = DecodeTGA(file.data(), file.size(), width, height, internalFormat, pixelFormat);
    }
    EXPECT_TRUE(pixels) << relativePath;
    EXPECT_GT(width, 0) << relativePath;
    EXPECT_LE(width, 2048) << relativePath;
    EXPECT_GT(height, 0) << relativePath;
}

// A scene mesh whose every triangle survives the reader (no index past V).
std::unique_ptr<CSceneMesh> ExpectSceneMesh(const std::string& relativePath)
{
    const std::vector<unsigned char> file = Bytes(relativePath);
    auto mesh = std::make_unique<CSceneMesh>();
    EXPECT_TRUE(mesh->LoadFromMemory(file)) << relativePath;
    // The word at byte 4 is the number of indices the file claims. The reader leaves out a
    // triangle it cannot use, and each one left out makes Indices() three shorter than the claim.
    EXPECT_EQ(mesh->Indices().size(), U32At(file, 4)) << relativePath << ": triangles dropped";
    EXPECT_EQ(mesh->Indices().size() % 3, 0u) << relativePath;
    return mesh;
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }

void ExpectFileExists(const std::string& relativePath) { EXPECT_TRUE(fs::is_regular_file(kData / relativePath)) << relativePath; }

// Skinning with the bind skeleton as the animated one must leave every vertex where it is:
// that holds only when every bone index names a bone and the weights add up to 1.
void ExpectSkinsInPlace(const std::vector<Vec3>& positions, const std::vector<VertexInfluence>& influences,
                        const std::string& skeletonPath, const std::string& what)
{
    // Two loads of the same file put both skeletons in the same pose, so skinning has nothing to
    // move. An ASSERT that fails in here leaves only this helper; the calling test goes on.
    CSkeleton bind, animated;
    bind.LoadFromMemory(Bytes(skeletonPath));
    animated.LoadFromMemory(Bytes(skeletonPath));
    ASSERT_GT(bind.BoneCount(), 0u) << skeletonPath;
    ASSERT_EQ(influences.size(), positions.size()) << what;
    for (const VertexInfluence& influence : influences) {
        ASSERT_FALSE(influence.bones.empty()) << what << ": a vertex without bones";
        for (uint32_t bone : influence.bones) {
            ASSERT_LT(bone, bind.BoneCount()) << what;
        }
    }
    std::vector<Vec3> skinned(positions.size());
    SkinVertices(positions, influences, bind, animated, skinned);
    // The tolerance of 0.001 leaves room for float rounding in the matrix products and no more.
    for (size_t i = 0; i < positions.size(); ++i) {
        ASSERT_NEAR(skinned[i].x, positions[i].x, 1e-3f) << what << " vertex " << i;
        ASSERT_NEAR(skinned[i].y, positions[i].y, 1e-3f) << what << " vertex " << i;
        ASSERT_NEAR(skinned[i].z, positions[i].z, 1e-3f) << what << " vertex " << i;
    }
}

void ExpectClip(const std::string& path, const std::string& skeletonPath, bool pingPong)
{
    CSkeleton skeleton;
    skeleton.LoadFromMemory(Bytes(skeletonPath));
    CAnimation clip;
    clip.LoadFromMemory(Bytes(path), false, "clip", pingPong);
    ASSERT_GE(clip.Keys().size(), 2u) << path;
    EXPECT_GT(clip.TotalTime(), 0.0f) << path;
    for (const AnimationKey& key : clip.Keys()) {
        // More matrices than bones are allowed, fewer are not, because a bone would then have no
        // pose in this key.
        ASSERT_GE(key.matrices.size(), skeleton.BoneCount()) << path;
        EXPECT_GT(key.duration, 0.0f) << path;
    }
}

// What a line holds depends on its position, counted from 0: 2 is the stage, 3 the marker's mesh,
// 4 its picture, 6 the scene, 7 the info file, 5 and 8 to 10 further files that must exist, and 11
// the two coordinates.
struct LevelEntry {
    std::vector<std::string> lines; // the twelve lines of one level
};

// A level list: the count on line 1, then twelve lines a level.
std::vector<LevelEntry> ReadLevelList(const std::string& relativePath, int& count)
{
    std::ifstream file(kData / relativePath);
    std::string line;
    std::getline(file, line);
    // atoi gives 0 for text that is no number, so a list that has lost its count line fails where
    // the caller compares the count with the levels read.
    count = std::atoi(line.c_str());
    std::vector<LevelEntry> levels;
    LevelEntry entry;
    while (std::getline(file, line)) {
        entry.lines.push_back(line);
        if (entry.lines.size() == 12) {
            levels.push_back(entry);
            entry.lines.clear();
        }
    }
    // The lines after the count must be a multiple of twelve. Three levels make 36, and an extra
    // blank line at the end would be a 37th and fail here.
    EXPECT_TRUE(entry.lines.empty()) << relativePath << ": a level cut short";
    return levels;
}

void ExpectLevelScene(const std::string& relativePath)
{
    const std::vector<unsigned char> file = Bytes(relativePath);
    const std::vector<std::unique_ptr<CSceneMesh>> meshes = CLevelScene::ReadMeshes(file);
    // The file opens with its object count. Fewer meshes than that means the reader gave up on
    // some, and the check of the scene stops.
    ASSERT_EQ(meshes.size(), U32At(file, 0)) << relativePath << ": damaged objects";
    bool leaves = false;
    for (const auto& mesh : meshes) {
        EXPECT_FALSE(mesh->Indices().empty()) << relativePath;
        // Each mesh names its own picture, so the pictures checked are those the scene really
        // uses, not a list kept here.
        ExpectPicture(mesh->TexturePath());
        leaves = leaves || mesh->TexturePath() == "Assets/Images/Textures/KZ_Leaves.tga" ||
                 mesh->TexturePath() == "Assets/Images/Textures/KZ_Brown_Leaves.tga";
    }
    if (relativePath.find("Forest") != std::string::npos) {
        EXPECT_TRUE(leaves) << "the forest has blended foliage";
    }
}

void ExpectStaging(const std::string& infoPath)
{
    const LevelInfo info = ReadLevelInfo((kData / infoPath).string());
    // Adds the info file's name to failures in the helpers below, which only know the paths they
    // are given.
    SCOPED_TRACE(infoPath);
    // Every text line was read: the last one is the enemy's death clip.
    ASSERT_NE(info.enemyDeath[0], '\0');

    CCameraDirector director;
    ASSERT_TRUE(director.LoadShots((kData / info.shotsFile).string()));
    ASSERT_GE(director.Shots().size(), 3u) << "the spell shots 1 and 2 exist";
    // Direction and up must each have length 1 and stand at right angles, within 0.001, as the
    // axes of a view do.
    for (const CameraShot& shot : director.Shots()) {
        EXPECT_NEAR(Length(shot.direction), 1.0f, 1e-3f);
        EXPECT_NEAR(Length(shot.up), 1.0f, 1e-3f);
        EXPECT_NEAR(Dot(shot.direction, shot.up), 0.0f, 1e-3f);
    }

    ExpectPicture(info.wedgeTexture);
    auto wedge = ExpectSceneMesh(info.wedgeMesh);
    ExpectSkinsInPlace(wedge->Positions(), wedge->Influences(), info.wedgeSkeleton, info.wedgeMesh);
    CModel mervin;
    ASSERT_TRUE(mervin.LoadFromMemory(Bytes(info.mervinModel)));
    for (const ModelGroup& group : mervin.Groups()) {
        // Only the file name of the material's path is kept and looked up under Textures, so the
        // folders written in the model do not matter.
        ExpectPicture("Assets/Images/Textures/" + fs::path(group.material.texturePath).filename().string());
        ExpectSkinsInPlace(group.positions, group.influences, info.mervinSkeleton, info.mervinModel);
    }
    const std::string enemy = info.enemyModel;
    // These two enemies are scene meshes in spite of the .m3d ending they share with the models,
    // so they go through the other reader, and their picture is chosen by the enemy's path. Any
    // other enemy is read as a model, so a new one in the mesh format has to be added to this
    // condition.
    if (enemy == "Assets/Model/Characters/KZ_Drunkard.m3d" || enemy == "Assets/Model/Characters/KZ_Phantom.m3d") {
        auto mesh = ExpectSceneMesh(enemy);
        ExpectSkinsInPlace(mesh->Positions(), mesh->Influences(), info.enemySkeleton, enemy);
        ExpectPicture(enemy == "Assets/Model/Characters/KZ_Drunkard.m3d" ? "Assets/Images/Textures/KZ_Drunkard_Texture.tga"
                                                                          : "Assets/Images/Textures/KZ_Phantom_Texture.tga");
    } else {
        CModel model;
        ASSERT_TRUE(model.LoadFromMemory(Bytes(enemy)));
        for (const ModelGroup& group : model.Groups())
            ExpectSkinsInPlace(group.positions, group.influences, info.enemySkeleton, enemy);
    }
    for (const char* clip : {info.wedgeIdle, info.wedgeAttack, info.wedgeDeath})
        ExpectClip(clip, info.wedgeSkeleton, false);
    // The one clip loaded with ping-pong on; the other eleven are loaded without it.
    ExpectClip(info.wedgeHurt, info.wedgeSkeleton, true);
    for (const char* clip : {info.mervinIdle, info.mervinAttack, info.mervinHurt, info.mervinDeath})
        ExpectClip(clip, info.mervinSkeleton, false);
    for (const char* clip : {info.enemyIdle, info.enemyAttack, info.enemyHurt, info.enemyDeath})
        ExpectClip(clip, info.enemySkeleton, false);
}

TEST(AssetPack, EveryPictureDecodes)
{
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "Assets/Images")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".tga" && extension != ".bmp")
            continue;
        ExpectPicture(fs::relative(entry.path(), kData).string());
        ++pictures;
    }
    // An empty folder has to fail here, not pass with nothing checked.
    EXPECT_GT(pictures, 0);
}

TEST(AssetPack, FixedPicturesAndModelsExist)
{
    // Files the game opens by a fixed name (lane colours expand below).
    std::vector<std::string> paths = {
        "Assets/Images/Credits/BarPressed.tga", "Assets/Images/Credits/BarResting.tga", "Assets/Images/Credits/Wall.bmp",
        "Assets/Images/HUD/Damage.tga", "Assets/Images/HUD/Defense.tga", "Assets/Images/HUD/Healing.tga",
        "Assets/Images/HUD/Strength.tga", "Assets/Images/HUD/enemydead.tga", "Assets/Images/HUD/fullmana.tga",
        "Assets/Images/HUD/lowhealth.tga", "Assets/Images/HUD/partydead.tga",
        "Assets/Images/Menu/FreePlay.tga", "Assets/Images/Menu/Glow.tga", "Assets/Images/Menu/PauseScreen.tga",
        "Assets/Images/Menu/Wood.tga", "Assets/Images/Menu/Worldmap.tga", "Assets/Images/Menu/back.tga",
        "Assets/Images/Menu/continue.tga", "Assets/Images/Menu/enter.tga", "Assets/Images/Menu/select.tga",
        "Assets/Images/Menu/updown.tga", "Assets/Images/Textures/20.tga", "Assets/Images/Textures/KZ_Drunkard_Texture.tga",
        "Assets/Images/Textures/KZ_Phantom_Texture.tga", "Assets/Images/Textures/celticparchment.tga",
        "Assets/Images/Textures/damageNoteParticle.tga", "Assets/Images/Textures/doublenote.tga",
        "Assets/Images/Textures/enemybar.tga", "Assets/Images/Textures/flameParticle.tga",
        "Assets/Images/Textures/healingNoteParticle.tga", "Assets/Images/Textures/lifebar.tga",
        "Assets/Images/Textures/magicparchment.tga", "Assets/Images/Textures/shieldParticle.tga", "Assets/Images/slash.tga",
        "Assets/Model/Characters/KZ_Drunkard.m3d", "Assets/Model/Characters/KZ_Phantom.m3d",
        "Assets/Model/Characters/KZ_Wizard.m3d", "Assets/Model/Levels/NoteModel.m3d",
    };
    for (const char* lane : {"Green", "Red", "Yellow", "Blue", "Orange"}) {
        const std::string name = lane;
        std::string lower = name;
        // Only the first letter changes: Green gives GreenButton.tga but greenmagic.tga. The five
        // lanes add six paths each, 30 in all.
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        for (const std::string& path : {"Assets/Images/NotesHit/KZ_" + name + "Hit.tga", "Assets/Images/Textures/" + name + "Button.tga",
                                        "Assets/Images/Textures/" + name + "ButtonPress.tga", "Assets/Images/Textures/KZ_" + name + "Note.tga",
                                        "Assets/Images/Textures/KZ_" + name + "Note_HammerOn.tga", "Assets/Images/Textures/" + lower + "magic.tga"})
            paths.push_back(path);
    }
    // This list comes from the game's own header, so a portrait added there is checked here
    // without a change.
    for (const char* portrait : kCreditPortraitPaths)
        paths.push_back(portrait);
    for (const char* page : {"Studio", "Company", "Main", "Options", "Difficulty", "Loading", "ScoreInfo", "Victory", "Defeat", "Test"})
        paths.push_back(std::string("Assets/Images/Menu/Backgrounds/") + page + ".bmp");
    // Being there is enough at this point: EveryPictureDecodes decodes the .tga and .bmp files
    // under Assets/Images.
    for (const std::string& path : paths)
        ExpectFileExists(path);
}

TEST(AssetPack, NoteModelLiesInsideItsPictures)
{
    auto note = ExpectSceneMesh("Assets/Model/Levels/NoteModel.m3d");
    ASSERT_FALSE(note->Positions().empty());
    // The coordinates are one flat list of floats, so both directions get the same test. A value
    // outside 0 to 1 would reach past the picture's edge.
    for (size_t i = 0; i < note->TexCoords().size(); ++i) {
        EXPECT_GE(note->TexCoords()[i], 0.0f);
        EXPECT_LE(note->TexCoords()[i], 1.0f);
    }
    // Scaled by 0.1 on the board it must fit a lane (0.235 apart) and stand out of the board.
    float width = 0, height = 0;
    // The width takes twice the largest distance from the middle, as if the model were even on
    // both sides: x = 1.1 gives 0.2 * 1.1 = 0.22, which fits 0.235. The height is measured from y
    // = 0 upwards: y = 0.5 gives 0.05, above the 0.03 asked for.
    for (const Vec3& p : note->Positions()) {
        width = std::max(width, 0.2f * std::abs(p.x));
        height = std::max(height, 0.1f * p.y);
    }
    EXPECT_LT(width, 0.235f);
    EXPECT_GT(height, 0.03f);
}

TEST(AssetPack, LevelListsNameFilesThatLoad)
{
    const std::set<std::string> stages = {"Tavern", "Forest", "Volcano"};
    for (const char* list : {"Scripts/worldmap.txt", "Scripts/FreeMode.txt"}) {
        SCOPED_TRACE(list);
        int count = 0;
        const std::vector<LevelEntry> levels = ReadLevelList(list, count);
        ASSERT_EQ(static_cast<int>(levels.size()), count);
        // A set, because levels may share an info file; each file is staged once for each list.
        std::set<std::string> infos;
        for (const LevelEntry& level : levels) {
            const std::vector<std::string>& l = level.lines;
            for (int i = 0; i < 3; ++i)
                EXPECT_LE(l[i].size(), 29u) << l[i];
            for (int i = 3; i < 11; ++i)
                EXPECT_LE(l[i].size(), 99u) << l[i];
            EXPECT_LE(l[6].size(), 69u) << "the world map keeps 69 characters of the scene path";
            EXPECT_TRUE(stages.count(l[2])) << l[2];
            auto marker = ExpectSceneMesh(l[3]);
            ExpectPicture(l[4]);
            ExpectFileExists(l[5]);
            ExpectLevelScene(l[6]);
            infos.insert(l[7]);
            for (int d = 8; d < 11; ++d)
                ExpectFileExists(l[d]);
            float x = 0, z = 0;
            // sscanf returns how many values it filled in, so 2 means that both coordinates were
            // read.
            EXPECT_EQ(std::sscanf(l[11].c_str(), "%f %f", &x, &z), 2) << l[11];
        }
        for (const std::string& info : infos)
            ExpectStaging(info);
    }
    int quest = 0;
    const std::vector<LevelEntry> levels = ReadLevelList("Scripts/worldmap.txt", quest);
    // The order counts as well as the names: Tavern, Forest and Volcano with info files 1 to 3.
    // The size is asserted first because three levels are indexed below.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].lines[2], "Tavern");
    EXPECT_EQ(levels[1].lines[2], "Forest");
    EXPECT_EQ(levels[2].lines[2], "Volcano");
    EXPECT_EQ(levels[0].lines[7], "Scripts/level1info.info");
    EXPECT_EQ(levels[1].lines[7], "Scripts/level2info.info");
    EXPECT_EQ(levels[2].lines[7], "Scripts/level3info.info");
}

TEST(AssetPack, BattleFilesArmEveryFighter)
{
    for (const char* path : {"Scripts/Level1.bwsf", "Scripts/Level2.bwsf", "Scripts/Level3.bwsf"}) {
        SCOPED_TRACE(path);
        BattleFileValues values;
        ASSERT_TRUE(ReadBattleFile((kData / path).string(), values));
        // A battle file may leave either value out, so both are checked before they are
        // dereferenced.
        ASSERT_TRUE(values.partyLife && values.enemyLife);
        EXPECT_GT(*values.partyLife, 0);
        EXPECT_GT(*values.enemyLife, 0);
        for (const auto& fighter : values.fighters) {
            ASSERT_TRUE(fighter);
            EXPECT_GT(fighter->interval, 0);
            // Asks only that the two numbers of the pair differ; which of them is larger is not
            // checked.
            EXPECT_NE(fighter->normal.first, fighter->normal.second) << "a damage pair needs a spread";
        }
    }
}

TEST(AssetPack, ParticleSettingsSpawnAndMove)
{
    for (const char* name : {"healing", "ampdamage", "defense", "spellRight", "spellLeft", "hold", "damageNote", "healingNote"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> file = Bytes(std::string("Assets/Particle Effects/") + name + ".kzp");
        ASSERT_EQ(file.size(), ParticleSettings::kFileBytes);
        ParticleSettings settings;
        ASSERT_TRUE(ParticleSettings::Read(file, settings));
        // Spreads, spawn ranges and lifetime ranges the emitter divides by.
        EXPECT_GE(static_cast<int>(settings.xDirectionSpread), 1);
        EXPECT_GE(static_cast<int>(settings.yDirectionSpread), 1);
        EXPECT_TRUE(settings.spawnXOffset == 0 || settings.spawnXRange > 0);
        EXPECT_TRUE(settings.spawnYOffset == 0 || settings.spawnYRange > 0);
        EXPECT_LT(settings.minimumLifetime, settings.maximumLifetime);
        for (int c = 0; c < 4; ++c) {
            EXPECT_GE(settings.startColour[c], 0);
            EXPECT_LE(settings.endColour[c], 255);
        }
        CParticleEmitter emitter;
        emitter.ApplySettings(settings);
        ASSERT_GT(emitter.Particles().size(), 0u);
        // Ten updates more than there are particles, so an emitter that lets out one particle an
        // update would have let out all of them.
        for (size_t frame = 0; frame < emitter.Particles().size() + 10; ++frame)
            emitter.Update();
        bool moved = false;
        for (const Particle& particle : emitter.Particles()) {
            // A division by zero in the emitter would show here as infinity or NaN.
            EXPECT_TRUE(std::isfinite(particle.x) && std::isfinite(particle.y));
            moved = moved || particle.vx != 0 || particle.vy != 0;
        }
        EXPECT_TRUE(moved);
    }
}

// The HUD script run with the HUD's three functions recording what it asks for.
TEST(AssetPack, HudScriptChoosesFourPicturesAndAFont)
{
    // Static, because lua_register takes a plain function pointer: the lambdas cannot capture, and
    // statics need no capture. They outlive the test's body, so they are cleared before use in
    // case the test is repeated.
    static std::map<std::string, std::string> images;
    static std::string face;
    images.clear();
    face.clear();
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    lua_register(lua, "SetHudImage", [](lua_State* l) {
        // The script passes the picture first and the key second; the map turns this round so that
        // the checks can look up by key. Returning 0 tells Lua that the function has no results.
        images[lua_tostring(l, 2)] = lua_tostring(l, 1);
        return 0;
    });
    lua_register(lua, "SetFontSize", [](lua_State* l) {
        face = lua_tostring(l, 1);
        return 0;
    });
    // The colour is not recorded, but the function has to exist: calling an undefined global would
    // end the script with an error.
    lua_register(lua, "SetHudFontColor", [](lua_State*) { return 0; });
    ASSERT_EQ(luaL_dofile(lua, (kData / "Scripts/Hud.lua").c_str()), 0) << lua_tostring(lua, -1);
    lua_close(lua);
    EXPECT_FALSE(face.empty());
    for (const char* key : {"SCORE_COMBO", "MORALE", "MORALE_NEEDLE", "PARTY"}) {
        // count comes first because images[key] would add an empty path for a key the script never
        // set.
        ASSERT_TRUE(images.count(key)) << key;
        EXPECT_LE(images[key].size(), 63u);
        ExpectPicture(images[key]);
    }
}

} // namespace
