// Time to load a damaged skeleton of nearly 4 MB, the largest the loader reads: a chain of
// 10 000 bones whose last bone names the first as its child 500 000 times, so that every one
// of those links would close a loop through the whole chain.
#include "app/Timer.h"
#include "scene/ByteWriter.h"
#include "scene/Skeleton.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kChain = 10000;
constexpr uint32_t kLoopLinks = 500000;

std::vector<unsigned char> LoopingChain()
{
    scenetest::ByteWriter file;
    file.U32(kChain);
    for (uint32_t bone = 0; bone < kChain; ++bone) {
        const bool last = bone + 1 == kChain;
        file.Zeros(128).Matrix(Matrix4()).U32(last ? kLoopLinks : 1u);
        for (uint32_t link = 0; link < (last ? kLoopLinks : 1u); ++link)
            file.U32(last ? 0u : bone + 1);
    }
    return file.Bytes();
}

} // namespace

int main()
{
    const std::vector<unsigned char> file = LoopingChain();
    constexpr int kLoads = 6; // a level loads its skeletons six times
    CTimer timer;
    timer.Start();
    size_t bones = 0;
    for (int load = 0; load < kLoads; ++load) {
        CSkeleton skeleton;
        skeleton.LoadFromMemory(file);
        bones += skeleton.BoneCount();
    }
    const double seconds = timer.GetElapsedSeconds();
    std::printf("damaged skeleton of %.2f MB (%zu bones a load): %.2f ms per load (%d loads)\n",
                static_cast<double>(file.size()) / (1 << 20), bones / kLoads, seconds / kLoads * 1e3, kLoads);
    return 0;
}
