#pragma once
// Constants of the fretboard shared by the note track's update, judging and drawing.

namespace notetrack {

constexpr float kEntryY = 3.0f;        // notes and tails start here
constexpr float kStrikeLineY = -2.75f; // centre of the hit window
constexpr float kHitWindow = 0.32f;    // half-width, world units
constexpr float kMissLineY = -3.5f;    // notes below are taken off the board
constexpr float kButtonsBottomY = -3.0f;
constexpr float kButtonsTopY = -2.7f;
constexpr float kLeadTime = 3.5f;      // notes enter this long before their time
constexpr int kFirstFretKeyCode = 44;  // CFretButton key codes 44..48 select the fret queries
constexpr int kPressedSlot = 15;       // texture slots of the pressed overlays
constexpr int kFlashSlot = 10;         // texture slots of the hit flashes
constexpr int kOpenNoteLane = 2;       // an open note flashes and holds its tail in the middle lane

inline float LaneCentreX(int lane) { return 0.235f * static_cast<float>(lane) - 0.47f; }

} // namespace notetrack
