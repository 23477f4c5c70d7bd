#pragma once
// A journal of key presses at chosen frames: tests write a script of presses and releases,
// and each frame pushes its due entries into the game's input queue, so the game reads them
// exactly like keys pressed by a person.
#include "input/KeyCodes.h"

#include <cstdint>
#include <vector>

class InputJournal {
public:
    struct Entry {
        int64_t frame = 0; // pushed just before this frame runs
        DikCode key = DIK_ESCAPE;
        bool down = false;
    };

    void Add(int64_t frame, DikCode key, bool down);
    // A press at frame, released holdFrames later (a held key must be let go, or the game
    // keeps seeing it down).
    void Tap(int64_t frame, DikCode key, int holdFrames = 2);
    // Pushes the entries due at frame (and any still waiting from earlier frames).
    void PushDue(int64_t frame);
    // The last frame that has an entry still waiting; -1 when none waits.
    int64_t LastFrame() const;
    bool Empty() const { return entries.empty(); }

private:
    std::vector<Entry> entries; // in the order they were added
};
