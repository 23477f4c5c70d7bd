#pragma once
// A keyframe animation: keys of per-bone local matrices, played without interpolation.
//
// File: total time (float), key count (u32), then per key its start time (float), a matrix
// count (u32) and that many 64-byte matrices, one per bone in bone order.
#include "scene/Matrix4.h"

#include <span>
#include <string_view>
#include <vector>

struct AnimationKey {
    float startTime = 0.0f; // seconds of animation time
    float duration = 0.0f;  // derived when the animation loads
    std::span<const Matrix4> matrices; // held by the animation; a ping-pong copy shares them
};

class CAnimation {
public:
    CAnimation() = default;
    virtual ~CAnimation() = default;
    CAnimation(const CAnimation&) = delete; // the keys point into this animation's matrices
    CAnimation& operator=(const CAnimation&) = delete;

    // Replaces the keys with the file's. The first key starts at 0 whatever the file says.
    // With pingPong the keys are appended again in reverse order, spaced by the first key's
    // duration, and the total time doubles. A file that cannot be opened gives no keys; a
    // damaged one the keys that are whole (a key without matrices ends them). The matrices
    // are held once, whatever pingPong, so loading costs about twice the file's size at most.
    // name is kept for identification only.
    void Load(std::string_view path, bool loop, const char* name, bool pingPong);
    void LoadFromMemory(std::span<const unsigned char> file, bool loop, const char* name, bool pingPong);
    void Clear();

    float TotalTime() const { return totalTime; }
    const std::vector<AnimationKey>& Keys() const { return keys; }
    bool IsLooping() const { return loop; }
    bool IsPingPong() const { return pingPong; }
    const char* Name() const { return name; }

private:
    // Keys before the last of the first timedKeys last until the next key starts; the last
    // of them and every later key last until the total time.
    void DeriveDurations(size_t timedKeys);
    void AppendReversedCopies();

    // The whole keys at the start of the file, and the matrices they hold together.
    static void CountWholeKeys(std::span<const unsigned char> file, size_t& keyCount, size_t& matrixCount);

    float totalTime = 0.0f;
    std::vector<Matrix4> matrices; // every key's, in file order
    std::vector<AnimationKey> keys;
    bool loop = false;
    bool pingPong = false;
    const char* name = "";
};
