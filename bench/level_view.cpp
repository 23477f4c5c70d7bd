// Each quest level as the game stages it: the level's scene and its three fighters, loaded
// through the game's own readers (level list, level information, level scene, battle), seen
// from every camera shot of the level with the fretboard, a few notes and the HUD pictures in
// their places; and the quest's world map with its markers. Writes one screenshot per view
// and prints the load and draw times.
// Usage: bench_level_view DATA_DIR OUT_PREFIX [attack|hurt|death SECONDS]
// (SDL_VIDEODRIVER=offscreen for a headless run). With a clip, every fighter plays it and
// is shown SECONDS later, to look at the animations.
#include "app/Timer.h"
#include "battle/Battle.h"
#include "bench/BenchWindow.h"
#include "media/Font.h"
#include "media/TextureFile.h"
#include "media/TextureManager.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "quest/LevelInfo.h"
#include "scene/Camera.h"
#include "scene/CameraDirector.h"
#include "scene/GLState.h"
#include "scene/LevelScene.h"
#include "scene/PictureQuad.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stages every quest level offscreen or in a window and saves what it draws as picture files.
// QuestLevels supplies the list that drives both halves: DrawWorldMap places a marker for each
// entry, then main loads each level's scene and fighters, steps the fight and draws it once per
// camera shot. LoadOverlay gathers the fretboard and HUD pictures, which DrawPlayfield lays over
// the finished 3D view. The scene registry and texture manager are shared by all of this, so they
// are emptied before each level and the overlay is loaded again afterwards. File paths are
// relative, so main has to enter the data folder first.
struct Level {
    std::string name, scene, info, markerMesh, markerTexture;
    float markerX = 0, markerZ = 0;
};

// The quest levels of Scripts/worldmap.txt: a count, then twelve lines per level.
std::vector<Level> QuestLevels()
{
    std::ifstream file("Scripts/worldmap.txt");
    std::string line;
    // The count line is read only to step past it; the number of levels comes from the complete
    // groups that follow. A missing file therefore gives an empty list.
    std::getline(file, line);
    std::vector<Level> levels;
    std::vector<std::string> entry;
    while (std::getline(file, line)) {
        entry.push_back(line);
        // A group counts only once its twelfth line is in, so a short tail is dropped: 25 lines
        // after the count give two levels and one ignored line.
        if (entry.size() == 12) {
            Level level{entry[2], entry[6], entry[7], entry[3], entry[4]};
            // The last line of the group holds x and z together. A number that can't be parsed
            // leaves its field at the 0 set by the struct.
            std::sscanf(entry[11].c_str(), "%f %f", &level.markerX, &level.markerZ);
            levels.push_back(level);
            entry.clear();
        }
    }
    return levels;
}

// Returns a GL texture name that can be bound directly, unlike the note textures, whose manager
// indexes must first go through GetTexture.
GLuint Picture(const char* path, const TextureSettings& settings)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    LoadTextureFile(path, name, settings);
    return name;
}

void Quad(GLuint texture, float x0, float y0, float x1, float y1)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    DrawPictureQuad(x0, y0, x1, y1);
}

// The GLuint fields are GL texture names, while noteModel is an index into the scene registry and
// notes are indexes into the texture manager. Those indexes belong to the current contents of the
// two singletons, so an Overlay must not be kept across ClearModels or UnloadAll.
struct Overlay {
    GLuint board, buttons[5], scorePlate, morale, needle, enemyBar, lifeBar;
    int noteModel;
    int notes[5];
};

Overlay LoadOverlay()
{
    Overlay o{};
    o.board = Picture("Assets/Images/Textures/celticparchment.tga", texture_settings::kFretboard);
    const char* lanes[5] = {"Green", "Red", "Yellow", "Blue", "Orange"};
    for (int i = 0; i < 5; ++i)
        o.buttons[i] = Picture(("Assets/Images/Textures/" + std::string(lanes[i]) + "Button.tga").c_str(), texture_settings::kNoteTrackPicture);
    o.scorePlate = Picture("Assets/Images/HUD/ScorePlate.tga", texture_settings::kHudImage);
    o.morale = Picture("Assets/Images/HUD/MoraleGauge.tga", texture_settings::kHudImage);
    o.needle = Picture("Assets/Images/HUD/MoraleNeedle.tga", texture_settings::kHudImage);
    o.enemyBar = Picture("Assets/Images/Textures/enemybar.tga", texture_settings::kGamePicture);
    o.lifeBar = Picture("Assets/Images/Textures/lifebar.tga", texture_settings::kGamePicture);
    auto mesh = std::make_unique<CSceneMesh>();
    mesh->Load("Assets/Model/Levels/NoteModel.m3d");
    o.noteModel = CSceneRegistry::Instance().AddMesh(std::move(mesh));
    // Lane 3 (Blue) takes the hammer-on picture and the other four the plain one, so a single
    // screenshot shows both kinds of note.
    for (int i = 0; i < 5; ++i)
        o.notes[i] = CTextureManager::Instance().LoadTexture("Assets/Images/Textures/KZ_" + std::string(lanes[i]) +
                                                             (i == 3 ? "Note_HammerOn.tga" : "Note.tga"));
    return o;
}

// The fretboard, its buttons and a row of notes in the board view, then the HUD frames.
void DrawPlayfield(const Overlay& o)
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The playfield must cover the 3D scene whatever depth that left behind. With the test off
    // nothing is written to the depth buffer either, so the board and buttons rely on drawing
    // order.
    glDisable(GL_DEPTH_TEST);
    PushBoardView();
    glBindTexture(GL_TEXTURE_2D, o.board);
    glBegin(GL_QUADS);
    // The texture's u runs from 1 at the left edge to 0 at the right, so the board picture is laid
    // on mirrored.
    glTexCoord2f(1, 0); glVertex3f(-0.6f, -3, 0);
    glTexCoord2f(0, 0); glVertex3f(0.6f, -3, 0);
    glTexCoord2f(0, 1); glVertex3f(0.6f, 3, 0);
    glTexCoord2f(1, 1); glVertex3f(-0.6f, 3, 0);
    glEnd();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Buttons are 0.26 wide at a spacing of 0.235, so neighbours overlap by 0.025. The first
    // starts at -0.6 and the last ends at 0.94 - 0.34 = 0.6, exactly the board's edges.
    for (int i = 0; i < 5; ++i) {
        glBindTexture(GL_TEXTURE_2D, o.buttons[i]);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0); glVertex3f(0.235f * i - 0.6f, -3.0f, 0.01f);
        glTexCoord2f(1, 0); glVertex3f(0.235f * i - 0.34f, -3.0f, 0.01f);
        glTexCoord2f(1, 1); glVertex3f(0.235f * i - 0.34f, -2.7f, 0.01f);
        glTexCoord2f(0, 1); glVertex3f(0.235f * i - 0.6f, -2.7f, 0.01f);
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The scene's depths are still in the buffer here. Clearing them lets the solid notes hide
    // their own far sides without being cut off by scenery nearer the camera.
    glClear(GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < 5; ++i) {
        CSceneObject* note = CSceneRegistry::Instance().CreateSceneObject(o.noteModel);
        note->Rotate(1.5f, 0, 0);
        note->Scale(0.1f, 0.1f, 0.1f);
        // The x values are the button centres: -0.47 for lane 0 and 0.47 for lane 4. Each note
        // sits 0.6 further up than the last, from -1.0 to 1.4, so they form a diagonal.
        note->SetTranslation(0.235f * i - 0.47f, -1.0f + 0.6f * i, 0);
        note->SetTexture(CTextureManager::Instance().GetTexture(o.notes[i]));
        note->Draw();
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Takes off the matrix pushed by PushBoardView; the two must stay paired or the matrix stack
    // grows with each shot.
    glPopMatrix();

    // In the game's order: the bar frames, then the HUD over them.
    BeginOverlay2D();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    Quad(o.enemyBar, 215, 0, 583, 55);
    Quad(o.lifeBar, 134, 294, 310, 600);
    // The second life bar passes its x corners in reverse, 668 down to 492, for the same 176 width
    // as the first. That also flips the winding, which is why face culling is turned off before
    // this point.
    Quad(o.lifeBar, 668, 294, 492, 600);
    Quad(o.scorePlate, 0, 300, 250, 500);
    Quad(o.morale, 605, 350, 755, 500);
    Quad(o.needle, 594.5f, 377, 768.5f, 452);
    glDisable(GL_TEXTURE_2D);
    // The flat yellow bar fills part of the enemy bar's frame. Texturing has to be off, or
    // GL_REPLACE would put the bound picture's colours in place of the yellow.
    glColor4f(1, 1, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(250, 30); glVertex2f(480, 30); glVertex2f(480, 45); glVertex2f(250, 45);
    glEnd();
    // The HUD's text in the HUD's own grid (x 0..80): the score 123456, ten streak marks and
    // the multiplier, in the font the level leaves in force.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is 600 and top is 0, so y grows downwards. These matrices are overwritten, not
    // pushed, and the RestorePerspective3D call at the end brings the 3D view back.
    glOrtho(0, 80, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(0, 0, 0, 1);
    const float streak[10] = {4.6f, 6.3f, 7.9f, 9.6f, 11.1f, 12.7f, 14.3f, 15.9f, 17.5f, 19.1f};
    for (float x : streak)
        CFont::Instance().Print("o", x, 415);
    CFont::Instance().Print("1    2     3     4     5    6", 5.1f, 384);
    CFont::Instance().Print("X 4", 11.5f, 480);
    glDisable(GL_BLEND);
    RestorePerspective3D();
}

void TexturedQuad(GLuint texture, float x0, float y0, float x1, float y1, float z)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex3f(x0, y0, z);
    glTexCoord2f(1, 0); glVertex3f(x1, y0, z);
    glTexCoord2f(1, 1); glVertex3f(x1, y1, z);
    glTexCoord2f(0, 1); glVertex3f(x0, y1, z);
    glEnd();
}

// The quest map as the world map draws it: wood and map under the map camera, the hints,
// and every level's marker in the board frame at its place from the level list.
void DrawWorldMap(const std::vector<Level>& levels, const std::string& path)
{
    CSceneRegistry& registry = CSceneRegistry::Instance();
    // Removes scene objects and textures left from earlier drawing, so that the list drawn below
    // holds just the markers.
    registry.ClearScene();
    CTextureManager::Instance().UnloadAll();
    const GLuint map = Picture("Assets/Images/Menu/Worldmap.tga", texture_settings::kWorldMapPicture);
    const GLuint wood = Picture("Assets/Images/Menu/Wood.tga", texture_settings::kWorldMapPicture);
    const GLuint select = Picture("Assets/Images/Menu/select.tga", texture_settings::kGamePicture);
    const GLuint back = Picture("Assets/Images/Menu/back.tga", texture_settings::kGamePicture);
    const GLuint updown = Picture("Assets/Images/Menu/updown.tga", texture_settings::kGamePicture);
    for (const Level& level : levels) {
        auto mesh = std::make_unique<CSceneMesh>();
        mesh->Load(level.markerMesh);
        CSceneObject* marker = registry.CreateSceneObject(registry.AddMesh(std::move(mesh)));
        marker->SetTexture(CTextureManager::Instance().GetTexture(CTextureManager::Instance().LoadTexture(level.markerTexture)));
        // The Forest marker gets a quarter of the scale used for the others, matched by the
        // level's name in the list.
        const float scale = level.name == "Forest" ? 0.05f : 0.2f;
        marker->Scale(scale, scale, scale);
        marker->SetTranslation(level.markerX, 0, level.markerZ);
        marker->Rotate(2.1f, 0, 0.2f);
        registry.AddToSceneList(marker);
    }
    CCamera camera;
    camera.Pitch(-0.6f);
    camera.MoveAlongUp(-3);
    camera.MoveAlongDirection(-4.9f);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RestorePerspective3D();
    // White keeps a multiplying texture environment from tinting the wood and map; GL_REPLACE is
    // set only later, before the markers.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    camera.Apply();
    // The wood lies at z -6.25 and the map at about -4.58, so the wood is behind and is drawn
    // first.
    TexturedQuad(wood, -7, -6, 7, 8, -7.5f / 1.2f);
    TexturedQuad(map, -4, -3, 4, 3, -5.5f / 1.2f);
    BeginOverlay2D();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    Quad(select, 396, 530, 563, 582);
    Quad(back, 586, 530, 753, 582);
    Quad(updown, 461, 29, 694, 81);
    RestorePerspective3D();
    // Drops the camera's matrix before the board view is pushed, so the markers are placed in the
    // board frame and not moved by the map camera.
    glPopMatrix();
    PushBoardView();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    registry.DrawSceneList();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glFinish();
    bench::WriteScreenshot(path.c_str());
    std::printf("world map -> %s\n", path.c_str());
}

// An unknown name falls through to Idle, so a mistyped clip still runs and shows the idle pose.
BattleAction ActionNamed(const char* name)
{
    if (std::strcmp(name, "attack") == 0)
        return BattleAction::Attack;
    if (std::strcmp(name, "hurt") == 0)
        return BattleAction::Hurt;
    if (std::strcmp(name, "death") == 0)
        return BattleAction::Death;
    return BattleAction::Idle;
}

} // namespace

int main(int argc, char** argv)
{
    // The clip and its seconds come as a pair, so just two or four arguments are accepted.
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: bench_level_view DATA_DIR OUT_PREFIX [attack|hurt|death SECONDS]\n");
        return 2;
    }
    // A relative prefix is joined to the starting folder here, because after the chdir below it
    // would point inside the data folder.
    const std::string prefix = argv[2][0] == '/' ? argv[2] : std::string(getcwd(nullptr, 0)) + "/" + argv[2];
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "no data folder %s\n", argv[1]);
        return 1;
    }
    // Messages go to stderr in place of a dialog, so an unattended run isn't held up waiting for a
    // click.
    platform::SetMessageBoxHook([](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "message: %s (%s)\n", text.c_str(), caption.c_str());
    });
    if (!bench::OpenBenchWindow("Bardwyn levels"))
        return 1;
    CFont::Instance().Create("Tahoma", 14, 0);
    const BattleAction action = argc == 5 ? ActionNamed(argv[3]) : BattleAction::Idle;
    const float clipSeconds = argc == 5 ? static_cast<float>(std::atof(argv[4])) : 1.0f;
    CSceneRegistry& registry = CSceneRegistry::Instance();
    DrawWorldMap(QuestLevels(), prefix + "_WorldMap.ppm");
    for (const Level& level : QuestLevels()) {
        registry.ClearScene();
        registry.ClearModels();
        CTextureManager::Instance().UnloadAll();
        // The load time runs from here to the printout below, so it includes stepping the
        // animation and loading the overlay as well as the level's own files.
        CTimer timer;
        timer.Start();
        const LevelInfo info = ReadLevelInfo(level.info);
        CLevelScene scene;
        scene.Load(level.scene, info);
        CBattle battle;
        battle.Load(info);
        battle.LoadClips(info);
        battle.LoadSkeletons(info);
        for (BattleCharacter fighter : {BattleCharacter::Wedge, BattleCharacter::Mervin, BattleCharacter::Enemy}) {
            battle.SetAnimating(fighter, true);
            battle.PlayClip(fighter, action);
        }
        // Advances in fixed 1/60 s steps, so 0.5 takes about 30 of them. Zero or a negative time
        // takes none and shows the clip's starting pose.
        for (float t = 0; t < clipSeconds; t += 1.0f / 60.0f)
            battle.Step(1.0f / 60.0f);
        battle.Present();
        const Overlay overlay = LoadOverlay();
        std::printf("%s: loaded in %.1f ms (%zu scene objects, %zu models)\n", level.name.c_str(), timer.GetElapsedSeconds() * 1000.0,
                    registry.SceneList().size(), registry.ModelCount());

        CCameraDirector director;
        director.AddShot(CameraShot{});
        director.LoadShots(info.shotsFile);
        for (size_t shot = 0; shot < director.Shots().size(); ++shot) {
            // Restarted for each shot, so a shot's figure leaves out loading and the shots before
            // it.
            timer.Start();
            CCamera camera;
            camera.SetShot(director.Shots()[shot]);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            RestorePerspective3D();
            glPushMatrix();
            camera.Apply();
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // The board view is pushed on top of the camera's matrix, so the scene is seen through
            // both. Two pops follow the drawing, and DrawPlayfield then pushes its own board view
            // without the camera.
            PushBoardView();
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_BLEND);
            registry.DrawSceneList();
            registry.DrawModelList();
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDisable(GL_TEXTURE_2D);
            glPopMatrix();
            glPopMatrix();
            DrawPlayfield(overlay);
            // GL may queue its commands; waiting for them here makes the time cover the drawing
            // itself. The time is taken before the screenshot, so writing the file isn't counted.
            glFinish();
            const double ms = timer.GetElapsedSeconds() * 1000.0;
            // With prefix /tmp/a, level Forest and the first shot this gives
            // /tmp/a_Forest_shot0.ppm. Two levels of the same name would overwrite each other's
            // pictures.
            const std::string path = prefix + "_" + level.name + "_shot" + std::to_string(shot) + ".ppm";
            bench::WriteScreenshot(path.c_str());
            std::printf("  shot %zu drawn in %.1f ms -> %s\n", shot, ms, path.c_str());
        }
        battle.Reset();
    }
    platform::CloseWindow();
    return 0;
}
