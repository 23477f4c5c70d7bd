/*
 * Exercises the director that places a camera for a song: timed cuts between listed shots, shots
 * held by active spells, and short shakes. The director works on a camera it is given by pointer,
 * and the tests read its effect from that camera's eye. Time passes through Update, which cuts
 * when the timer reaches the next cut time unless a spell is held. Shots and waits are drawn with
 * std::rand, so tests that depend on a draw seed it first. Reset clears shots, shake and held
 * spells between songs.
 */
#include "ByteWriter.h"
#include "scene/CameraDirector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>
#include <unistd.h>

namespace {

using scenetest::ByteWriter;

// The numbers 0 and 5 on either side are used below as values that are no spell.
constexpr int kHealing = 1, kDamage = 2, kAmplify = 3, kDefence = 4;

// The eye's x identifies the shot, so a test can tell from the camera which one was chosen.
CameraShot ShotAt(float x) { return {{x, 0, 0}, {0, 0, -1}, {0, 1, 0}}; }

// A director driving its own camera.
struct Rig {
    // Members are destroyed in reverse order, so declaring the camera first keeps it alive for as
    // long as the director that points to it.
    CCamera camera;
    CCameraDirector director;
    Rig()
    {
        camera.eye = {-50, -50, -50};
        director.SetCamera(&camera);
    }
    // One Update of a frame of the given length; true when it cut.
    bool UpdateAfter(double seconds)
    {
        // No shot in these tests has its eye here, so any cut moves the camera away from this
        // mark, even a cut to the shot that was already showing.
        camera.eye = {-50, -50, -50};
        director.Update(static_cast<float>(seconds));
        return !(camera.eye == Vec3{-50, -50, -50});
    }
};

TEST(CameraDirector, FirstCutComesAtTheFirstCutTime)
{
    struct Case {
        float firstCut;
        std::vector<double> steps;
        std::vector<bool> cuts;
    };
    // The cut comes as soon as the timer reaches the limit: 0 + 5 + 4.5 = 9.5 is too early, and
    // another 0.5 makes exactly 10. A frame of 30 s gives a single cut, and a limit of 0 cuts even
    // in a frame of no length.
    const Case cases[] = {
        {10.0f, {0, 5, 4.5, 0.5}, {false, false, false, true}},
        {10.0f, {0, 30}, {false, true}},
        {0.0f, {0}, {true}},
        {0.0f, {3}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstCut);
        Rig rig;
        rig.director.AddShot(ShotAt(1));
        rig.director.SetNextCutTime(c.firstCut);
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(rig.UpdateAfter(c.steps[i]), c.cuts[i]) << "update " << i;
        // The timer restarts at zero and does not carry the excess over: after the 30 s frame it
        // is 0, not 20.
        EXPECT_EQ(rig.director.CutTimer(), 0.0f);
    }
}

TEST(CameraDirector, CutsChooseAShotAndWaitFiveToNineSeconds)
{
    Rig rig;
    rig.director.AddShot(ShotAt(1));
    std::srand(7);
    for (int cut = 0; cut < 30; ++cut) {
        // Ten seconds exceed the longest wait of nine, so every one of these updates has to cut.
        ASSERT_TRUE(rig.UpdateAfter(10));
        EXPECT_EQ(rig.director.CurrentShot(), 0) << "one shot is always chosen";
        EXPECT_EQ(rig.camera.eye.x, 1);
        const float next = rig.director.NextCutTime();
        EXPECT_TRUE(next == 5 || next == 6 || next == 7 || next == 8 || next == 9) << next;
    }

    for (float x : {2.0f, 3.0f})
        rig.director.AddShot(ShotAt(x));
    // Sixty draws from three shots are enough for the seeded sequence to reach each index, which
    // shows that shots added later take part as well.
    std::set<int> chosen;
    for (int cut = 0; cut < 60; ++cut) {
        ASSERT_TRUE(rig.UpdateAfter(10));
        chosen.insert(rig.director.CurrentShot());
        EXPECT_EQ(rig.camera.eye.x, rig.director.Shots()[rig.director.CurrentShot()].eye.x);
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));

    Rig empty;
    empty.director.SetNextCutTime(0);
    EXPECT_FALSE(empty.UpdateAfter(1)) << "no shots, no cut";
}

TEST(CameraDirector, SpellsHoldTheirShot)
{
    struct Case {
        int spell;
        float shotX; // the shot it shows: first spell shot 2 for damage and amplify, second 1 otherwise
    };
    for (const Case& c : {Case{kHealing, 1}, Case{kDamage, 2}, Case{kAmplify, 2}, Case{kDefence, 1}}) {
        SCOPED_TRACE(c.spell);
        Rig rig;
        for (float x : {0.0f, 1.0f, 2.0f})
            rig.director.AddShot(ShotAt(x));
        rig.director.SetSpellShots(2, 1);
        rig.director.SetNextCutTime(10);
        // A frame of no length stays below the cut time of 10, so the camera is still at the mark
        // when the spell's shot is taken.
        rig.UpdateAfter(0);

        rig.director.HoldSpellShot(c.spell);
        EXPECT_EQ(rig.camera.eye.x, c.shotX) << "the first active frame jumps to the spell's shot";
        // Moving the camera by hand shows whether the second call places it again.
        rig.camera.eye = {-7, 0, 0};
        rig.director.HoldSpellShot(c.spell);
        EXPECT_EQ(rig.camera.eye.x, -7) << "later active frames leave the camera alone";
        EXPECT_FALSE(rig.UpdateAfter(60)) << "no random cuts while a spell is active";

        // Releasing is tracked per spell, so the other three must neither end the hold nor set the
        // next cut time to zero.
        for (int other : {kHealing, kDamage, kAmplify, kDefence})
            if (other != c.spell)
                rig.director.ReleaseSpellShot(other);
        EXPECT_FALSE(rig.UpdateAfter(0.1)) << "releasing spells that were not held changes nothing";

        // With no spell left, the next cut time drops to 0, so a frame of one millisecond is
        // enough to cut.
        rig.director.ReleaseSpellShot(c.spell);
        EXPECT_EQ(rig.director.NextCutTime(), 0.0f);
        EXPECT_TRUE(rig.UpdateAfter(0.001)) << "ending the spell forces a cut";
    }
}

TEST(CameraDirector, AnotherActiveSpellKeepsHoldingAfterOneEnds)
{
    Rig rig;
    rig.director.AddShot(ShotAt(1));
    // Only index 0 exists. The spells still count as held and block the cuts, although there is no
    // shot to jump to.
    rig.director.SetSpellShots(2, 7); // neither in the list
    rig.director.HoldSpellShot(kDamage);
    rig.director.HoldSpellShot(kDefence);
    EXPECT_EQ(rig.camera.eye.x, -50) << "a spell shot outside the list leaves the camera";
    // Defence is still held, so the release of damage alone does not bring the cuts back.
    rig.director.ReleaseSpellShot(kDamage);
    EXPECT_FALSE(rig.UpdateAfter(1));
    rig.director.ReleaseSpellShot(kDefence);
    EXPECT_TRUE(rig.UpdateAfter(1));
    rig.director.HoldSpellShot(0);
    rig.director.HoldSpellShot(5);
    EXPECT_TRUE(rig.UpdateAfter(10)) << "numbers that are no spell hold nothing";
}

// The kind a Shake picks after srand(seed).
int KindAfterSeed(unsigned seed)
{
    // Repeats the draw Shake makes: the first rand after seeding, reduced to 0 to 6. Another rand
    // call ahead of it inside Shake would break the match.
    std::srand(seed);
    return std::rand() % 7;
}

TEST(CameraDirector, ShakeGoesOutAndBackInATenthOfASecond)
{
    // Indexed by shake kind: 0.3 units along one axis in either direction, and no movement for
    // kind 6.
    const Vec3 offsets[] = {{-0.3f, 0, 0}, {0.3f, 0, 0}, {0, 0.3f, 0}, {0, -0.3f, 0}, {0, 0, -0.3f}, {0, 0, 0.3f}, {0, 0, 0}};
    std::set<int> seen;
    // Seeds are tried until all seven kinds have come up, and a seed that repeats a kind is
    // skipped. The limit keeps the loop finite, and the count after it catches a missing kind.
    for (unsigned seed = 1; seen.size() < 7 && seed < 1000; ++seed) {
        const int kind = KindAfterSeed(seed);
        if (!seen.insert(kind).second)
            continue;
        SCOPED_TRACE(kind);
        CCamera camera;
        CCameraDirector director;
        director.SetCamera(&camera);
        director.AddShot({{1, 2, 3}, {0, 0, -1}, {0, 1, 0}});
        director.Update(0.0f); // cuts to the shot: the shake's base
        // The cut above has used up random numbers, so the seed is set again directly before the
        // shake.
        std::srand(seed);
        director.Shake();
        ASSERT_EQ(director.ShakeKind(), kind);
        // Four steps of 0.025 s: out for 0.05 s, then back for 0.05 s. For kind 1 the eye's x goes
        // 1.15, 1.3, 1.15 and back to 1.
        const float expectedProgress[] = {0.5f, 1.0f, 0.5f, 0.0f};
        for (float progress : expectedProgress) {
            director.Update(0.025f);
            const Vec3 expected = Vec3{1, 2, 3} + offsets[kind] * (kind == 6 ? 0.0f : progress);
            EXPECT_NEAR(camera.eye.x, expected.x, 1e-4f);
            EXPECT_NEAR(camera.eye.y, expected.y, 1e-4f);
            EXPECT_NEAR(camera.eye.z, expected.z, 1e-4f);
        }
        EXPECT_EQ(director.IsShaking(), kind == 6) << "the do-nothing kind stays active";
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(CameraDirector, ResetGoesHomeAndStartsTheNextSongAfresh)
{
    Rig rig;
    const CameraShot home{{9, 9, 9}, {1, 0, 0}, {0, 0, 1}};
    rig.director.SetHome(home);
    rig.director.AddShot(ShotAt(1));
    rig.UpdateAfter(0);
    rig.director.Shake();
    rig.director.HoldSpellShot(kHealing);

    // At this point a shot, a shake and a held spell are all present, so Reset has something to
    // clear in each case.
    rig.director.Reset();
    EXPECT_EQ(rig.camera.eye, home.eye);
    EXPECT_EQ(rig.camera.up, home.up);
    EXPECT_EQ(rig.director.ShotCount(), 0);
    EXPECT_FALSE(rig.director.IsShaking());
    EXPECT_EQ(rig.director.ShakeKind(), -1);

    rig.director.AddShot(ShotAt(4));
    rig.director.SetNextCutTime(10);
    // Were healing still held, this release would set the next cut time to 0 and the new song
    // would cut at once.
    rig.director.ReleaseSpellShot(kHealing); // the next song's first frame without a spell
    EXPECT_EQ(rig.director.NextCutTime(), 10.0f) << "the last song's spell holds no shot into the next";
    EXPECT_FALSE(rig.UpdateAfter(9.9));
    EXPECT_TRUE(rig.UpdateAfter(0.2));
}

TEST(CameraDirector, LoadShotsReadsTheRecordFieldsBoundedByTheFile)
{
    // A record is 33 floats, 132 bytes, counting up from base, so a loaded value reveals its
    // position in the record.
    auto record = [](float base) {
        ByteWriter r;
        for (int i = 0; i < 33; ++i)
            r.F32(base + static_cast<float>(i));
        return r;
    };
    ByteWriter file;
    // The count promises three records, but the third has just 100 of its 132 bytes.
    file.I32(3).Raw(record(0).Bytes().data(), 132).Raw(record(100).Bytes().data(), 132).Zeros(100);
    // The process id keeps test runs that overlap from sharing the file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("bardwyn_camera_shots_test-" + std::to_string(::getpid()) + ".bin");
    scenetest::WriteFile(path, file.Bytes());

    CCameraDirector director;
    director.AddShot(ShotAt(-1));
    ASSERT_TRUE(director.LoadShots(path.string()));
    ASSERT_EQ(director.ShotCount(), 3) << "two whole records after the first shot; the cut one is dropped";
    // Index 2 is the record based at 100: direction comes from floats 8 to 10, up from 11 to 13
    // and eye from 14 to 16.
    const CameraShot& second = director.Shots()[2];
    EXPECT_EQ(second.eye, (Vec3{114, 115, 116}));
    EXPECT_EQ(second.direction, (Vec3{108, 109, 110}));
    EXPECT_EQ(second.up, (Vec3{111, 112, 113}));

    // A negative count reads no record, yet the load succeeds and the three shots stay. Just the
    // file that cannot be opened, below, returns false.
    scenetest::WriteFile(path, ByteWriter().I32(-4).Raw(record(0).Bytes().data(), 132).Bytes());
    EXPECT_TRUE(director.LoadShots(path.string()));
    EXPECT_EQ(director.ShotCount(), 3);
    std::filesystem::remove(path);
    EXPECT_FALSE(director.LoadShots(path.string()));
}

} // namespace
