// Animation files played to the end: the first byte chooses the loop and ping-pong flags.
#include "scene/AnimationPlayer.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool loop = data[0] & 1, pingPong = data[0] & 2;
    CAnimation animation;
    animation.LoadFromMemory(std::span(data + 1, size - 1), loop, "fuzz", pingPong);
    CAnimationPlayer player;
    player.Start(&animation);
    for (int i = 0; i < 64 && !player.IsFinished(); ++i) {
        player.Advance(0.05f * static_cast<float>(i % 7));
        player.Update();
    }
    return 0;
}
