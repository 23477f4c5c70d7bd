/*
 * Checks the particle emitter: reading its settings, spawning, ageing, movement and its limits. A
 * test fills a ParticleSettings, hands it to ApplySettings, which sizes the pool, and then calls
 * Update to spawn, move and expire particles. The fixture switches to a manual clock, so a
 * particle's age changes only when a test advances the time. Spawn values are random, so the tests
 * check ranges, or choose settings that leave one possible result.
 */
#include "ByteWriter.h"
#include "platform/Clock.h"
#include "scene/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace {

using scenetest::ByteWriter;

// Lifetimes are in milliseconds. Spawn offsets, ranges and accelerations keep their defaults, so a
// test sets only what it examines.
ParticleSettings Basic(int32_t pool)
{
    ParticleSettings s;
    s.poolSize = pool;
    s.minimumLifetime = 1000;
    s.maximumLifetime = 2000;
    s.xDirectionSpread = 10;
    s.yDirectionSpread = 10;
    return s;
}

// The manual clock is global state. It is switched off again after each test so that later tests
// run on real time.
class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseManualClock(true); }
    void TearDown() override { platform::UseManualClock(false); }
    // The clock counts in seconds, the lifetimes in milliseconds.
    static void AdvanceMilliseconds(int ms) { platform::AdvanceManualClock(ms / 1000.0); }
    static int AliveCount(const CParticleEmitter& emitter)
    {
        int alive = 0;
        for (const Particle& p : emitter.Particles())
            alive += p.alive;
        return alive;
    }
};

TEST_F(ParticleEmitterTest, SettingsFileOrderPutsTheXOffsetBeforeTheXRange)
{
    ByteWriter file;
    // Each value encodes its position in the file, 10 for the first integer up to 150 for the
    // fifteenth, so two swapped fields show up at once. The eight floats follow in the same way
    // from 0.5 to 4.0.
    for (int32_t i = 1; i <= 15; ++i)
        file.I32(i * 10);
    for (int i = 1; i <= 8; ++i)
        file.F32(i * 0.5f);
    ParticleSettings s;
    ASSERT_TRUE(ParticleSettings::Read(file.Bytes(), s));
    EXPECT_EQ(s.poolSize, 10);
    EXPECT_EQ(s.spawnYRange, 20);
    EXPECT_EQ(s.spawnYOffset, 30);
    EXPECT_EQ(s.spawnXOffset, 40);
    EXPECT_EQ(s.spawnXRange, 50);
    EXPECT_EQ(s.startColour[0], 60);
    EXPECT_EQ(s.endColour[3], 130);
    EXPECT_EQ(s.minimumLifetime, 140);
    EXPECT_EQ(s.maximumLifetime, 150);
    EXPECT_EQ(s.xDirectionSpread, 0.5f);
    EXPECT_EQ(s.yAcceleration, 2.0f);
    EXPECT_EQ(s.startHalfHeight, 2.5f);
    EXPECT_EQ(s.startHalfWidth, 3.0f);
    EXPECT_EQ(s.endHalfWidth, 4.0f);

    // The settings take 15 integers and 8 floats, 92 bytes in all. One byte less must fail and
    // leave the defaults untouched.
    ParticleSettings kept;
    EXPECT_FALSE(ParticleSettings::Read(file.Prefix(91), kept)) << "a short file is not read";
    EXPECT_EQ(kept.poolSize, 0);
    EXPECT_EQ(kept.startHalfWidth, 1.0f) << "a new emitter's sizes are 1";
}

TEST_F(ParticleEmitterTest, SpawnOffsetsGiveWholeNumbersInTheirRange)
{
    struct Case {
        int32_t offset, range, lowest, highest;
    };
    // A negative offset doubles the range: -10 with 10 gives -10 plus 0 to 19, so -10 to 9. A
    // positive offset uses the range once: 5 with 10 gives 5 to 14. An offset of 0 gives 0
    // whatever the range, and a range of 0 gives the offset itself.
    for (const Case& c : {Case{-10, 10, -10, 9}, Case{5, 10, 5, 14}, Case{0, 10, 0, 0}, Case{7, 0, 7, 7}, Case{-3, 0, -3, -3}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " range " << c.range);
        ParticleSettings s = Basic(1);
        s.spawnYOffset = s.spawnXOffset = c.offset;
        s.spawnYRange = s.spawnXRange = c.range;
        CParticleEmitter emitter;
        emitter.ApplySettings(s);
        std::set<float> seen;
        for (int i = 0; i < 2000; ++i) {
            // Reset kills the only particle, so the next Update has to spawn a new one in slot 0.
            emitter.Reset();
            emitter.Update();
            const Particle& p = emitter.Particles()[0];
            // A particle does not move in the update that spawns it, so its position is still the
            // whole number that was drawn.
            EXPECT_EQ(p.x, std::trunc(p.x));
            seen.insert(p.x);
            seen.insert(p.y);
        }
        // The set is sorted, so its ends are the extremes, and the size check proves that no value
        // between them is missing. With 4000 draws over at most 20 values, a gap by chance is
        // practically impossible.
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1));
    }
}

TEST_F(ParticleEmitterTest, OneSpawnPerUpdateAndNoneWhenAllAreAlive)
{
    CParticleEmitter emitter;
    emitter.ApplySettings(Basic(3));
    for (int i = 1; i <= 3; ++i) {
        emitter.Update();
        EXPECT_EQ(AliveCount(emitter), i);
    }
    const uint32_t births[3] = {emitter.Particles()[0].birthTime, emitter.Particles()[1].birthTime,
                                emitter.Particles()[2].birthTime};
    // Time has to pass here; otherwise a particle spawned again would get the same birth time and
    // go unnoticed.
    AdvanceMilliseconds(5);
    emitter.Update();
    EXPECT_EQ(AliveCount(emitter), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(emitter.Particles()[i].birthTime, births[i]) << "nothing was spawned again";

    // Reset keeps the slots and only marks them dead, while Release below empties the pool.
    emitter.Reset();
    EXPECT_EQ(AliveCount(emitter), 0);
    emitter.Update();
    EXPECT_EQ(AliveCount(emitter), 1) << "Reset then Update revives exactly one";
    emitter.Release();
    EXPECT_TRUE(emitter.Particles().empty());
}

TEST_F(ParticleEmitterTest, AParticleWhoseAgeEqualsItsLifetimeIsAlive)
{
    ParticleSettings s = Basic(1);
    s.minimumLifetime = s.maximumLifetime = 100; // a lifetime range of 0 gives the minimum
    CParticleEmitter emitter;
    emitter.ApplySettings(s);
    emitter.Update();
    const uint32_t born = emitter.Particles()[0].birthTime;
    EXPECT_EQ(emitter.Particles()[0].lifetime, 100);
    AdvanceMilliseconds(100);
    emitter.Update();
    EXPECT_EQ(emitter.Particles()[0].birthTime, born) << "age 100 of 100: still the same particle";
    // At 101 ms the age exceeds the lifetime. The same Update kills the particle and refills its
    // slot, so the new birth time is exactly 101 later.
    AdvanceMilliseconds(1);
    emitter.Update();
    EXPECT_EQ(emitter.Particles()[0].birthTime, born + 101) << "it died and its slot was spawned again";
}

TEST_F(ParticleEmitterTest, LiveParticlesMoveByAHundredthOfTheirVelocity)
{
    ParticleSettings s = Basic(1);
    s.xDirectionSpread = 0.5f; // fixed direction components: (-0.25, -0.25) before normalising
    s.yDirectionSpread = 0.5f;
    s.xAcceleration = 2;
    s.yAcceleration = -1;
    CParticleEmitter emitter;
    emitter.ApplySettings(s);
    emitter.Update();
    // The vector (-0.25, -0.25) has length 0.3536, so each component becomes -0.7071, which is
    // minus the square root of one half.
    const float unit = -std::sqrt(0.5f);
    EXPECT_NEAR(emitter.Particles()[0].vx, unit, 1e-6f);
    // The clock stands still between the two updates, yet the particle moves: a step belongs to
    // the call, not to elapsed time. The position uses the velocity from before the acceleration
    // is added, so x is unit * 0.01 and not (unit + 2) * 0.01.
    emitter.Update();
    const Particle& p = emitter.Particles()[0];
    EXPECT_NEAR(p.x, unit * 0.01f, 1e-6f);
    EXPECT_NEAR(p.y, unit * 0.01f, 1e-6f);
    EXPECT_NEAR(p.vx, unit + 2, 1e-6f);
    EXPECT_NEAR(p.vy, unit - 1, 1e-6f);
}

// Feeds in settings that could cause an endless loop, a division by zero, integer overflow or a
// huge allocation. Live particles must still have a unit direction and a finite position.
TEST_F(ParticleEmitterTest, DegenerateSettingsStaySafe)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int32_t pool;
        float xSpread, ySpread;
        int32_t minLife, maxLife;
        // A negative pool size becomes 0 and an absurd one is cut to kMaxPoolSize.
        size_t poolAfter;
    };
    const Case cases[] = {
        {"both spreads 0: no endless redraw", 2, 0, 0, 10, 20, 2},
        {"both spreads below one", 2, 0.9f, -0.9f, 10, 20, 2},
        {"a spread of exactly one", 2, 1, 0, 10, 20, 2},
        {"huge spreads", 2, 1e30f, -1e30f, 10, 20, 2},
        {"NaN spreads", 2, nan, nan, 10, 20, 2},
        {"denormal spreads", 2, -5.6e-45f, 8.8e-44f, 10, 20, 2},
        {"negative lifetime range", 2, 10, 10, 500, 100, 2},
        {"extreme lifetimes", 2, 10, 10, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 2},
        {"negative pool", -5, 10, 10, 10, 20, 0},
        {"absurd pool", std::numeric_limits<int32_t>::max(), 10, 10, 10, 20, CParticleEmitter::kMaxPoolSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings s = Basic(c.pool);
        s.xDirectionSpread = c.xSpread;
        s.yDirectionSpread = c.ySpread;
        s.minimumLifetime = c.minLife;
        s.maximumLifetime = c.maxLife;
        s.spawnXOffset = -1;
        s.spawnXRange = std::numeric_limits<int32_t>::max(); // doubled past the int range
        CParticleEmitter emitter;
        emitter.ApplySettings(s);
        ASSERT_EQ(emitter.Particles().size(), c.poolAfter);
        for (int i = 0; i < 20; ++i)
            emitter.Update();
        for (const Particle& p : emitter.Particles()) {
            if (!p.alive)
                continue;
            // No acceleration is set, so the velocity after many updates is still the direction
            // drawn at spawn.
            EXPECT_NEAR(std::hypot(p.vx, p.vy), 1.0f, 1e-5f) << "a unit direction";
            EXPECT_TRUE(std::isfinite(p.x));
            EXPECT_GE(p.x, -1.0f);
        }
    }
    // The limit has to hold for the pool after several calls, not just for the size asked for in
    // one.
    CParticleEmitter capped;
    for (int i = 0; i < 3; ++i)
        capped.ApplySettings(Basic(3000));
    EXPECT_EQ(capped.Particles().size(), static_cast<size_t>(CParticleEmitter::kMaxPoolSize)) << "repeated loads stay bounded";
}

} // namespace
