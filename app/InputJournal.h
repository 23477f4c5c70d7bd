#pragma once
// A journal of key presses at chosen frames (after the journals of id's engines): each frame
// pushes its due entries into the input queue, so the game reads them exactly like keys a
// person pressed. The end-to-end tests write journals in code; --replay reads one from a
// text file, one entry a line:
//
//   FRAME KEY [down|up]   # KEY by name (A..Z, 0..9, Up, Down, Left, Right, Return, Escape,
//                         # Space); without down or up a tap: down, up two frames later
//
// Blank lines and text after '#' are ignored; frames count from 0, the first frame run.
#include "input/KeyCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CInputJournal {
public:
    struct Entry {
        int64_t frame = 0; // pushed just before this frame runs
        DikCode key = DIK_ESCAPE;
        bool down = false;
    };

    // Frames a tap holds its key: enough for every reader of the frame's input to see it down.
    static constexpr int kTapFrames = 2;

    void Add(int64_t frame, DikCode key, bool down);
    // A press at frame, released holdFrames later (a held key must be let go, or the game
    // keeps seeing it down).
    void Tap(int64_t frame, DikCode key, int holdFrames = kTapFrames);
    // Pushes the entries due at frame (and any still waiting from earlier frames), in the
    // order they were added.
    void PushDue(int64_t frame);
    // The last frame that has an entry still waiting; -1 when none waits.
    int64_t LastFrame() const;
    bool Empty() const { return entries.empty(); }
    const std::vector<Entry>& Entries() const { return entries; }

    // The journal of a text as above; nothing, with error naming the line, when a line is
    // not understood.
    static std::optional<CInputJournal> Parse(std::string_view text, std::string& error);

private:
    std::vector<Entry> entries;
};
