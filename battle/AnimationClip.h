#pragma once
// One of a fighter's four clips: its animation, the clip that follows when it ends (none for
// the looping idle and the held death) and how fast it plays.
#include "scene/Animation.h"

struct AnimationClip {
    const char* name = "";
    AnimationClip* next = nullptr;
    CAnimation animation;
    float speed = 1.0f; // multiplies the battle step's seconds
};
