// Camera shots and particle settings: shots come only from whole records, and spawning with
// any settings terminates, born with a unit direction, inside a bounded pool.
#include "scene/CameraDirector.h"
#include "scene/ParticleEmitter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCameraDirector director;
    director.LoadShotsFromMemory(std::span(data, size));
    if (size >= 4 && static_cast<size_t>(director.ShotCount()) > (size - 4) / 132)
        __builtin_trap();

    ParticleSettings settings;
    if (!ParticleSettings::Read(std::span(data, size), settings))
        return 0;
    CParticleEmitter emitter;
    emitter.ApplySettings(settings);
    if (emitter.Particles().size() > static_cast<size_t>(CParticleEmitter::kMaxPoolSize))
        __builtin_trap();
    emitter.Update();
    if (!emitter.Particles().empty()) {
        const Particle& born = emitter.Particles()[0];
        if (!(std::fabs(std::hypot(born.vx, born.vy) - 1.0f) < 1e-3f))
            __builtin_trap();
    }
    for (int i = 0; i < 8; ++i)
        emitter.Update();
    return 0;
}
