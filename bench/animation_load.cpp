// Memory a large ping-pong animation costs while it loads: a 61 MB file of keys without
// matrices (damaged: the most keys a file of that size can hold), of keys of one matrix and
// of keys of 24 bones. Prints the growth of
// the peak resident size of a process that loads it, over the file's size.
#include "scene/Animation.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kFileBytes = 61u << 20;

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template <class T>
void Put(std::ofstream& out, const T& value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// Written a key at a time, so the benchmark itself holds no copy of the file.
size_t WriteAnimation(const std::filesystem::path& path, uint32_t bones)
{
    const size_t keyBytes = 8 + size_t{bones} * sizeof(Matrix4);
    const auto keys = static_cast<uint32_t>(kFileBytes / keyBytes);
    std::ofstream out(path, std::ios::binary);
    Put(out, 2.0f);
    Put(out, keys);
    const Matrix4 matrix;
    for (uint32_t key = 0; key < keys; ++key) {
        Put(out, 2.0f * static_cast<float>(key) / static_cast<float>(keys));
        Put(out, bones);
        for (uint32_t bone = 0; bone < bones; ++bone)
            Put(out, matrix);
    }
    return 8 + keys * keyBytes;
}

} // namespace

int main()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bardwyn_bench_animation.anim";
    // Each load in a process of its own, whose peak starts from the benchmark's small one.
    for (const uint32_t bones : {0u, 1u, 24u}) {
        const size_t bytes = WriteAnimation(path, bones);
        const pid_t child = fork();
        if (child != 0) {
            waitpid(child, nullptr, 0);
            continue;
        }
        const long before = PeakKilobytes();
        CAnimation animation;
        animation.Load(path.string(), true, "bench", true);
        const long grown = PeakKilobytes() - before;
        std::printf("ping-pong animation of %.1f MB, %u bone(s) a key, %zu keys: peak grew by %.1f MB (%.2fx the file)\n",
                    static_cast<double>(bytes) / (1 << 20), bones, animation.Keys().size(),
                    static_cast<double>(grown) / 1024, static_cast<double>(grown) * 1024 / static_cast<double>(bytes));
        std::fflush(stdout);
        _exit(0);
    }
    std::filesystem::remove(path);
    return 0;
}
