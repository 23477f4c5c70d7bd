#pragma once
// Drives the game camera during a song: random cuts between the level's camera shots, a
// fixed shot held while a spell is active, and a short shake when the damage spell strikes.
//
// Camera shots file: a shot count S (i32), then S records of 33 floats (132 bytes) holding
// the direction at floats 8..10, up at 11..13 and the eye at 14..16.
#include "scene/Camera.h"

#include <span>
#include <string_view>
#include <vector>

class CCameraDirector {
public:
    CCameraDirector() = default;
    virtual ~CCameraDirector() = default;

    void SetCamera(CCamera* driven) { camera = driven; }
    void SetHome(const CameraShot& shot) { home = shot; }
    void AddShot(const CameraShot& shot) { shots.push_back(shot); }
    // Appends the file's shots; false when it cannot be opened. A count larger than the file
    // holds adds the whole records there are.
    bool LoadShots(std::string_view path);
    void LoadShotsFromMemory(std::span<const unsigned char> file);
    void SetNextCutTime(float seconds) { nextCutTime = seconds; }
    void SetSpellShots(int first, int second)
    {
        firstSpellShot = first;
        secondSpellShot = second;
    }

    // Once per unpaused frame, with the frame's seconds (so paused time never counts): cuts to
    // a random shot when the cut timer reaches the next cut time (then 5 to 9 s later again)
    // unless a spell holds its shot, and moves a shake on.
    void Update(float dt);
    // Spells by their numbers 1 healing, 2 damage, 3 amplify, 4 defence; others do nothing.
    // Hold jumps to the spell's shot on the spell's first active frame and stops the cuts;
    // Release lets them run again with a cut on the next Update.
    void HoldSpellShot(int spell);
    void ReleaseSpellShot(int spell);
    // Moves the eye 0.3 units along a random axis and back within about 0.1 s (one draw in
    // seven picks a kind that does nothing).
    void Shake();
    // The camera goes home, the shots are forgotten, a shake stops and no spell holds its shot
    // any more. The cut timer starts again from 0, so the next song's first cut comes at its
    // own time.
    void Reset();

    const std::vector<CameraShot>& Shots() const { return shots; }
    int ShotCount() const { return static_cast<int>(shots.size()); }
    int CurrentShot() const { return currentShot; }
    float CutTimer() const { return cutTimer; }
    float NextCutTime() const { return nextCutTime; }
    bool IsShaking() const { return shakeActive; }
    int ShakeKind() const { return shakeKind; }

private:
    bool CutsAllowed() const;
    // Copies shot index into the camera when the list holds it.
    void ShowShot(int index);
    void MoveShake(float dt);

    std::vector<CameraShot> shots;
    CameraShot home;
    CCamera* camera = nullptr;
    int currentShot = 0;
    float cutTimer = 0.0f;
    float nextCutTime = 0.0f;
    int firstSpellShot = 0;
    int secondSpellShot = 0;
    bool cutsAllowed[4] = {true, true, true, true}; // healing, damage, amplify, defence
    bool shakeActive = false;
    int shakeKind = -1;
    float shakeProgress = 0.0f;
    bool shakeReturning = false;
    Vec3 shakeBase;
};
