/*
 * Chooses which stored shot the camera shows and shakes its eye. Update cuts to a random shot when
 * its timer is due, but only while no spell holds a shot; HoldSpellShot and ReleaseSpellShot
 * switch one flag per spell for this. Cuts, spell shots and the shake share currentShot, so a
 * shake swings around the shot last chosen.
 */
#include "scene/CameraDirector.h"

#include "platform/FileSystem.h"
#include "scene/ByteReader.h"

#include <cstdlib>

namespace {

constexpr size_t kMaxShotsFileBytes = 16u << 20;
constexpr size_t kShotRecordFloats = 33;
constexpr float kShakeDistance = 0.3f;
constexpr float kShakeSpeed = 20.0f; // progress per second, out and back
constexpr int kShakeKinds = 7;       // six axis directions and one that does nothing

// The spell's cuts-allowed slot, or -1 for a number that is no spell.
int SpellSlot(int spell) { return spell >= 1 && spell <= 4 ? spell - 1 : -1; }

} // namespace

bool CCameraDirector::LoadShots(std::string_view path)
{
    std::vector<unsigned char> file;
    if (!platform::ReadWholeFile(path, file, kMaxShotsFileBytes))
        return false;
    LoadShotsFromMemory(file);
    return true;
}

void CCameraDirector::LoadShotsFromMemory(std::span<const unsigned char> file)
{
    ByteReader reader(file);
    int32_t count = 0;
    reader.Read(count);
    for (int32_t i = 0; i < count; ++i) {
        float record[kShotRecordFloats];
        // A record cut short ends the list; the whole ones before it stay. A negative count reads
        // none.
        if (!reader.Read(record))
            break;
        // The eye comes last of the three in the record, after direction and up; the other floats
        // are not used.
        AddShot({{record[14], record[15], record[16]}, {record[8], record[9], record[10]}, {record[11], record[12], record[13]}});
    }
}

bool CCameraDirector::CutsAllowed() const
{
    return cutsAllowed[0] && cutsAllowed[1] && cutsAllowed[2] && cutsAllowed[3];
}

void CCameraDirector::ShowShot(int index)
{
    if (camera && index >= 0 && index < ShotCount())
        camera->SetShot(shots[static_cast<size_t>(index)]);
}

void CCameraDirector::Update(float dt)
{
    cutTimer += dt;
    // The test for shots also keeps the remainder below from dividing by 0.
    if (CutsAllowed() && cutTimer >= nextCutTime && !shots.empty()) {
        cutTimer = 0.0f;
        currentShot = std::rand() % ShotCount();
        // Gives a whole number of seconds from 5 to 9.
        nextCutTime = static_cast<float>(5 + std::rand() % 5);
        ShowShot(currentShot);
    }
    if (shakeActive)
        MoveShake(dt);
}

void CCameraDirector::MoveShake(float dt)
{
    // The base is the stored shot's eye, not the camera's, which the shake itself moves; otherwise
    // the offsets would add up frame by frame.
    if (currentShot >= 0 && currentShot < ShotCount())
        shakeBase = shots[static_cast<size_t>(currentShot)].eye;
    Vec3 target = shakeBase;
    switch (shakeKind) {
    case 0: target.x -= kShakeDistance; break;
    case 1: target.x += kShakeDistance; break;
    case 2: target.y += kShakeDistance; break;
    case 3: target.y -= kShakeDistance; break;
    case 4: target.z -= kShakeDistance; break;
    case 5: target.z += kShakeDistance; break;
    default: return; // stays active without moving
    }
    // At 20 per second the way out takes 0.05 s and the way back as long.
    shakeProgress += shakeReturning ? -kShakeSpeed * dt : kShakeSpeed * dt;
    if (shakeProgress >= 1.0f) {
        shakeProgress = 1.0f;
        shakeReturning = true;
    } else if (shakeProgress <= 0.0f) {
        shakeProgress = 0.0f;
        shakeActive = false;
        shakeReturning = false;
    }
    if (camera)
        camera->eye = Lerp(shakeBase, target, shakeProgress);
}

void CCameraDirector::Shake()
{
    shakeActive = true;
    // Progress is left alone, so a shake started during another goes on from the same point,
    // perhaps along another axis.
    shakeKind = std::rand() % kShakeKinds;
}

void CCameraDirector::HoldSpellShot(int spell)
{
    const int slot = SpellSlot(spell);
    // A repeated hold of the same spell does nothing, so this can be called every frame.
    if (slot < 0 || !cutsAllowed[slot])
        return;
    cutsAllowed[slot] = false;
    const bool usesFirst = spell == 2 || spell == 3; // damage and amplify
    currentShot = usesFirst ? firstSpellShot : secondSpellShot;
    ShowShot(currentShot);
}

void CCameraDirector::ReleaseSpellShot(int spell)
{
    const int slot = SpellSlot(spell);
    if (slot < 0 || cutsAllowed[slot])
        return;
    cutsAllowed[slot] = true;
    // Makes a cut due at the next Update, unless another spell still holds its shot.
    nextCutTime = 0.0f;
}

void CCameraDirector::Reset()
{
    shakeActive = false;
    if (camera)
        camera->SetShot(home);
    // No cuts happen after this until shots are added again.
    shots.clear();
    shakeKind = -1;
    cutTimer = 0.0f;
    for (bool& allowed : cutsAllowed)
        allowed = true;
}
