#pragma once
// The HUD pop-up queue: pictures ("full mana", "low health", a spell's name ...) that rise
// out of the fretboard one after another. Only the front entry is shown; it rises at a fixed
// speed (0.02 a frame at 60 frames a second) and leaves the queue once past the board.
#include <GL/gl.h>

#include <deque>

enum PopupPicture : int {
    kPopupFullMana = 0,
    kPopupLowHealth = 1,
    kPopupPartyDead = 2,
    kPopupEnemyDead = 3,
    kPopupHealing = 4,
    kPopupDamage = 5,
    kPopupStrength = 6,
    kPopupDefence = 7,
};

class CNotificationQueue {
public:
    static CNotificationQueue& Instance();

    static constexpr int kPictureSlots = 10; // slots 8 and 9 stay empty
    static constexpr float kStartOffset = -2.0f;
    static constexpr float kRisePerSecond = 1.2f;
    static constexpr float kEndOffset = 3.0f;

    // Generates ten texture names and loads the eight pop-up pictures into slots 0 to 7.
    // Pictures of an earlier load are deleted first.
    void LoadPictures();
    void Push(int picture);
    // One frame of dt seconds, in the board view: advances the front entry and draws it
    // standing up from the board.
    void Draw(float dt);
    // Deletes the ten textures and drops every entry.
    void Clear();

    struct Entry {
        int picture;
        float offset;
    };
    const std::deque<Entry>& Entries() const { return entries; }
    GLuint Picture(int slot) const { return slot >= 0 && slot < kPictureSlots ? pictures[slot] : 0; }

private:
    CNotificationQueue() = default;
    void DeletePictures();

    GLuint pictures[kPictureSlots] = {};
    bool picturesLoaded = false;
    std::deque<Entry> entries;
};
