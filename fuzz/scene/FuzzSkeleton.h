#pragma once
// A two-bone skeleton shared by the skinning fuzz targets, so that bone indices 0 and 1 are
// valid and everything from 2 on is past the skeleton.
#include "scene/Skeleton.h"

#include <vector>

inline void LoadTwoBoneSkeleton(CSkeleton& skeleton)
{
    std::vector<unsigned char> file;
    auto put = [&file](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        file.insert(file.end(), bytes, bytes + size);
    };
    auto putU32 = [&put](uint32_t value) { put(&value, 4); };
    const char name[128] = {};
    Matrix4 local;
    local.SetTranslation(1, 2, 3);
    putU32(2);
    put(name, sizeof name), put(local.m, sizeof local.m), putU32(1), putU32(1); // root, child 1
    put(name, sizeof name), put(local.m, sizeof local.m), putU32(0);            // tip
    skeleton.LoadFromMemory(file);
}
