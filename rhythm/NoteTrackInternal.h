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

constexpr double kMusicStartClock = 3.4; // the song clock when the music starts
constexpr float kNoteSpeed = 3.0f;      // units a second
constexpr float kButtonCentreY = 0.5f * (kButtonsTopY + kButtonsBottomY);
constexpr double kHitWindowSeconds = kHitWindow / kNoteSpeed;            // 106.7 ms either side
constexpr double kMissDelaySeconds = (kStrikeLineY - kMissLineY) / kNoteSpeed; // on time to the miss line
constexpr double kTailBeyondSeconds = (kButtonCentreY - kButtonsBottomY) / kNoteSpeed;

// The song-clock moment a note of chart time `time` is exactly on time: the music is at its
// onset, the note is in the middle of its hit window and centred on its fret button.
inline double OnTime(float time) { return static_cast<double>(time) - kLeadTime + (kEntryY - kStrikeLineY) / kNoteSpeed; }
// Where a note (or the start of a tail) of that moment is drawn when the clock reads clock, on
// a board scrolling noteSpeed times the designed speed.
inline float BoardY(double onTime, double clock, float noteSpeed = 1.0f)
{
    return kButtonCentreY + static_cast<float>((onTime - clock) * kNoteSpeed * noteSpeed);
}
// How long before its chart time a note enters the board at the top: the designed lead time,
// less the part of the way down the board that a faster scroll saves (more for a slower one).
inline float LeadTime(float noteSpeed)
{
    constexpr float kWayDownSeconds = (kEntryY - kStrikeLineY) / kNoteSpeed;
    return kLeadTime + kWayDownSeconds * (1.0f / noteSpeed - 1.0f);
}

// A note's time on the track (chart seconds + 5) back in the chart's milliseconds.
inline float ChartMs(float time) { return (time - 5.0f) * 1000.0f; }

inline float LaneCentreX(int lane) { return 0.235f * static_cast<float>(lane) - 0.47f; }

} // namespace notetrack
