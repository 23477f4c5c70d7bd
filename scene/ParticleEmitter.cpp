#include "scene/ParticleEmitter.h"

#include "media/ImageReaders.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "scene/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr float kStepFraction = 0.01f;     // of the velocity, per Update
constexpr float kPositionScale = 0.033333335f; // emitter and particle units are 1/30 of model-view units
constexpr float kQuadScale = 0.02f;
constexpr float kColourScale = 0.003921569f; // 1/255
constexpr int kDirectionDraws = 64;

// rand() mod range, 0 when the range is 0 (settings that would divide by zero).
int64_t RandomBelow(int64_t range) { return range == 0 ? 0 : std::rand() % range; }

// The whole part of a spread as the integer divisor of its draw: 0 for NaN and for spreads
// below one; clamped to the int range.
int64_t WholeSpread(float spread)
{
    if (!std::isfinite(spread))
        return 0;
    const double whole = std::trunc(static_cast<double>(spread));
    return static_cast<int64_t>(std::clamp(whole, -2147483647.0, 2147483647.0));
}

// offset + (r mod range), with the range doubled for a negative offset; 0 for a zero offset.
float SpawnCoordinate(int32_t offset, int32_t range)
{
    if (offset == 0)
        return 0.0f;
    const int64_t width = offset < 0 ? 2 * static_cast<int64_t>(range) : range;
    return static_cast<float>(offset + RandomBelow(width));
}

float Interpolate(float start, float end, float t) { return start + std::trunc(t * (end - start)); }

} // namespace

bool ParticleSettings::Read(std::span<const unsigned char> bytes, ParticleSettings& out)
{
    if (bytes.size() < kFileBytes)
        return false;
    ByteReader reader(bytes);
    ParticleSettings s;
    reader.Read(s.poolSize);
    reader.Read(s.spawnYRange);
    reader.Read(s.spawnYOffset);
    reader.Read(s.spawnXOffset);
    reader.Read(s.spawnXRange);
    reader.Read(s.startColour);
    reader.Read(s.endColour);
    reader.Read(s.minimumLifetime);
    reader.Read(s.maximumLifetime);
    for (float* field : {&s.xDirectionSpread, &s.yDirectionSpread, &s.xAcceleration, &s.yAcceleration,
                         &s.startHalfHeight, &s.startHalfWidth, &s.endHalfHeight, &s.endHalfWidth})
        reader.Read(*field);
    out = s;
    return true;
}

void CParticleEmitter::Load(std::string_view settingsPath, std::string_view texturePath)
{
    std::vector<unsigned char> file;
    ParticleSettings read = settings;
    if (platform::ReadWholeFile(settingsPath, file, 4096))
        ParticleSettings::Read(file, read);
    ApplySettings(read);

    if (texture)
        glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    int width = 0, height = 0;
    GLint internalFormat = 0;
    GLenum pixelFormat = 0;
    if (const PixelBuffer pixels = LoadTGA(texturePath, width, height, internalFormat, pixelFormat)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // Targa rows are tightly packed
        // Sampled without mipmaps (GL_LINEAR), so no chain is built for it.
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels.get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

void CParticleEmitter::ApplySettings(const ParticleSettings& newSettings)
{
    settings = newSettings;
    const int64_t room = kMaxPoolSize - static_cast<int64_t>(pool.size());
    const int64_t added = std::clamp<int64_t>(settings.poolSize, 0, room);
    pool.resize(pool.size() + static_cast<size_t>(added));
}

void CParticleEmitter::Update()
{
    const uint32_t now = platform::TickCount();
    for (Particle& p : pool) {
        if (!p.alive)
            continue;
        if (static_cast<int64_t>(now - p.birthTime) > p.lifetime) {
            p.alive = false;
            continue;
        }
        p.x += p.vx * kStepFraction;
        p.y += p.vy * kStepFraction;
        p.vx += settings.xAcceleration;
        p.vy += settings.yAcceleration;
    }
    const auto dead = std::find_if(pool.begin(), pool.end(), [](const Particle& p) { return !p.alive; });
    if (dead != pool.end())
        Spawn(*dead);
}

void CParticleEmitter::Advance(float dt)
{
    constexpr float kStepSeconds = 1.0f / 60.0f;
    constexpr int kMostSteps = 30; // a stalled frame does not run a burst of half a second
    unsteppedSeconds += dt;
    for (int steps = 0; unsteppedSeconds >= kStepSeconds; ++steps) {
        unsteppedSeconds -= kStepSeconds;
        if (steps < kMostSteps)
            Update();
    }
}

void CParticleEmitter::Spawn(Particle& p)
{
    p.y = SpawnCoordinate(settings.spawnYOffset, settings.spawnYRange);
    p.x = SpawnCoordinate(settings.spawnXOffset, settings.spawnXRange);
    p.alive = true;
    p.birthTime = platform::TickCount();

    // Spreads below one give a fixed component; when no draw gives a usable direction the
    // particle goes straight up.
    const int64_t xWhole = WholeSpread(settings.xDirectionSpread);
    const int64_t yWhole = WholeSpread(settings.yDirectionSpread);
    // Drawn in floats as the settings give them; normalised in double precision, so that tiny
    // (denormal) components still give a unit direction.
    float vx = 0.0f, vy = 0.0f;
    for (int draw = 0; draw < kDirectionDraws && vx == 0.0f && vy == 0.0f; ++draw) {
        vx = static_cast<float>(RandomBelow(xWhole)) - settings.xDirectionSpread * 0.5f;
        vy = static_cast<float>(RandomBelow(yWhole)) - settings.yDirectionSpread * 0.5f;
    }
    const double length = std::hypot(static_cast<double>(vx), static_cast<double>(vy));
    if (length > 0.0 && std::isfinite(length)) {
        p.vx = static_cast<float>(vx / length);
        p.vy = static_cast<float>(vy / length);
    } else {
        p.vx = 0.0f;
        p.vy = 1.0f;
    }

    const int64_t lifetime = settings.minimumLifetime
                             + RandomBelow(static_cast<int64_t>(settings.maximumLifetime) - settings.minimumLifetime);
    p.lifetime = static_cast<int32_t>(std::clamp<int64_t>(lifetime, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
}

void CParticleEmitter::Draw(float x, float y, float z) const
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint32_t now = platform::TickCount();
    const ParticleSettings& s = settings;
    glBegin(GL_QUADS);
    for (const Particle& p : pool) {
        if (!p.alive)
            continue;
        // A particle without a lifetime is drawn as at the end of its life.
        const float t = p.lifetime > 0 ? static_cast<float>(now - p.birthTime) / static_cast<float>(p.lifetime) : 1.0f;
        float colour[4];
        for (int c = 0; c < 4; ++c)
            colour[c] = Interpolate(static_cast<float>(s.startColour[c]), static_cast<float>(s.endColour[c]), t) * kColourScale;
        glColor4fv(colour);
        const float w = kQuadScale * Interpolate(s.startHalfWidth, s.endHalfWidth, t);
        const float h = kQuadScale * Interpolate(s.startHalfHeight, s.endHalfHeight, t);
        const float cx = (x + p.x) * kPositionScale;
        const float cy = (y + p.y) * kPositionScale;
        glTexCoord2f(1, 0), glVertex3f(cx + w, cy - h, z);
        glTexCoord2f(1, 1), glVertex3f(cx + w, cy + h, z);
        glTexCoord2f(0, 1), glVertex3f(cx - w, cy + h, z);
        glTexCoord2f(0, 0), glVertex3f(cx - w, cy - h, z);
    }
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void CParticleEmitter::Reset()
{
    for (Particle& p : pool)
        p.alive = false;
}
