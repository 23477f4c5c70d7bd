#include "ui/Cutscene.h"

#include "game/Game.h"
#include "media/SoundManager.h"
#include "platform/FileSystem.h"

#include <GL/gl.h>

namespace {
constexpr float kStartDistance = 1.9f; // the eye starts this far behind the picture's centre line
}

CCutscene& CCutscene::Instance()
{
    static CCutscene cutscene;
    return cutscene;
}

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
}

void CCutscene::Start(const char* scriptPath)
{
    Close();
    script = platform::OpenFile(scriptPath, "r");
    CSoundManager& sound = CSoundManager::Instance();
    sound.ReleaseStream();
    glGenTextures(1, &picture);
    TheGame().state = kStateCutscene;
    waitTimer = 0.0f;
    ready = true;
    finale = false;
    for (int axis = 0; axis < 3; ++axis)
        camera.eye[axis] = -kStartDistance * camera.direction[axis];
    savedEffectsVolume = sound.GetEffectsVolume();
    sound.SetEffectsVolume(2.0f * savedEffectsVolume);
}
