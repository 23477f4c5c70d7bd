#pragma once
// A small 2D sprite-particle system: a fixed pool, settings read from a ".kzp" file and one
// texture. The simulation runs in steps of a 60th of a second (each Update moves particles by
// a fixed fraction of their velocity and spawns at most one); only ageing uses real time, the
// millisecond tick count. Main thread; Load and Draw need the GL context.
#include <GL/gl.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The 92-byte settings file holds these 23 little-endian values in this order, except that
// the spawn fields come as Y range, Y offset, X offset, X range.
struct ParticleSettings {
    int32_t poolSize = 0;
    int32_t spawnYRange = 0;
    int32_t spawnYOffset = 0; // 0 starts every particle at y = 0; a negative offset doubles the range
    int32_t spawnXRange = 0;
    int32_t spawnXOffset = 0;
    int32_t startColour[4] = {}; // red, green, blue, alpha, 0..255
    int32_t endColour[4] = {};
    int32_t minimumLifetime = 0; // milliseconds
    int32_t maximumLifetime = 0; // milliseconds, exclusive
    float xDirectionSpread = 0.0f;
    float yDirectionSpread = 0.0f;
    float xAcceleration = 0.0f;
    float yAcceleration = 0.0f;
    float startHalfHeight = 1.0f;
    float startHalfWidth = 1.0f;
    float endHalfHeight = 1.0f;
    float endHalfWidth = 1.0f;

    static constexpr size_t kFileBytes = 92;
    // False (out untouched) when bytes are fewer than the 92 of a settings file.
    static bool Read(std::span<const unsigned char> bytes, ParticleSettings& out);
};

struct Particle {
    bool alive = false;
    int32_t lifetime = 0; // milliseconds
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    uint32_t birthTime = 0; // tick count
};

class CParticleEmitter {
public:
    // Pools larger than this are cut to it; a negative pool size gives none.
    static constexpr int32_t kMaxPoolSize = 4096;

    virtual ~CParticleEmitter() = default;

    // Reads the settings (a missing or short file keeps the current ones), appends their pool
    // of dead particles and uploads the Targa picture into a new texture (a missing picture
    // leaves the texture empty; no message).
    void Load(std::string_view settingsPath, std::string_view texturePath);
    // Takes the settings and appends their pool, as Load does after reading the file.
    void ApplySettings(const ParticleSettings& newSettings);

    // Ages and moves the live particles, then brings the first dead one to life: one step.
    void Update();
    // dt seconds of the game: as many steps as a game running at 60 frames a second takes in
    // that time (the rest carried to the next call), so the effects look alike at any rate.
    void Advance(float dt);
    // Draws the live particles as textured quads around (x, y) / 30 at depth z in the
    // current model-view space, their colour and size interpolated over their life.
    void Draw(float x, float y, float z) const;
    // Marks every particle dead.
    void Reset();
    // Deletes the pool.
    void Release() { pool.clear(); }

    const ParticleSettings& Settings() const { return settings; }
    const std::vector<Particle>& Particles() const { return pool; }
    GLuint Texture() const { return texture; }

private:
    void Spawn(Particle& particle);

    ParticleSettings settings;
    std::vector<Particle> pool;
    GLuint texture = 0;
    float unsteppedSeconds = 0.0f;
};
