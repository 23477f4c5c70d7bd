#pragma once
// Steps through an animation key by key and holds the current pose (the key's matrices).
// There is no interpolation: one Update moves on by at most one key.
#include "scene/Animation.h"

class CAnimationPlayer {
public:
    virtual ~CAnimationPlayer() = default;

    // Binds the animation (none unbinds; the pose keeps its contents) and shows its first
    // key; elapsed time 0, not finished.
    void Start(const CAnimation* animation);
    // The caller scales dt by the clip's playback speed.
    void Advance(float dt) { elapsed += dt; }
    // Once the last key is reached a looping animation rewinds to key 0 and any other
    // reports finished, keeping its pose. An animation without keys is finished at once.
    void Update();

    const CAnimation* Animation() const { return animation; }
    bool IsFinished() const { return finished; }
    const std::vector<Matrix4>& Pose() const { return pose; }
    int CurrentKeyIndex() const { return currentKey; }
    int NextKeyIndex() const { return currentKey + 1; }
    float Elapsed() const { return elapsed; }
    float KeyStartTime() const { return keyStartTime; }
    float KeyDuration() const { return keyDuration; }

private:
    void ShowKey(const AnimationKey& key);

    const CAnimation* animation = nullptr;
    float elapsed = 0.0f;
    float keyDuration = 0.0f;
    float keyStartTime = 0.0f;
    std::vector<Matrix4> pose;
    bool finished = false;
    int currentKey = 0;
};
