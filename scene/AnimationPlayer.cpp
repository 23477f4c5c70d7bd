/*
 * Moves a pose through an animation's keys as time passes. Advance adds time, and Update turns it
 * into at most one key step, copying that key's matrices into the pose.
 */
#include "scene/AnimationPlayer.h"

void CAnimationPlayer::Start(const CAnimation* newAnimation)
{
    animation = newAnimation;
    if (animation && !animation->Keys().empty())
        ShowKey(animation->Keys().front());
    elapsed = 0.0f;
    currentKey = 0;
    finished = false;
}

void CAnimationPlayer::Update()
{
    if (!animation)
        return;
    const std::vector<AnimationKey>& keys = animation->Keys();
    if (keys.empty()) {
        finished = true;
        return;
    }
    if (static_cast<size_t>(currentKey) + 1 >= keys.size()) {
        if (!animation->IsLooping()) {
            finished = true;
            return;
        }
        // Loaded animations start at 0, so the rewound time is not past key 0 and this same update
        // shows it.
        elapsed = 0.0f;
        currentKey = 0;
    }
    if (elapsed > keys[currentKey].startTime)
        ++currentKey;
    ShowKey(keys[currentKey]);
}

void CAnimationPlayer::ShowKey(const AnimationKey& key)
{
    keyDuration = key.duration;
    keyStartTime = key.startTime;
    pose.assign(key.matrices.begin(), key.matrices.end());
}
