#pragma once
// Latency calibration: a steady click track, the player strums on each click, and the median
// of the strums' distances from their clicks (outliers dropped) is how late the player
// perceives the clicks. The audio calibration plays the clicks; the video calibration flashes
// them on the board, and its result less the audio offset is the video offset.
#include <vector>

struct CalibrationResult {
    bool valid = false;    // enough strums near their clicks to trust the figure
    double offsetMs = 0.0; // median distance, positive when the strums come after the clicks
    double spreadMs = 0.0; // standard deviation of the distances that were kept
    int used = 0;          // strums that counted
    int dropped = 0;       // strums dropped as outliers or too far from any click
};

// Each strum is paired with its nearest click (within half the click period); the distances
// further than max(3 scaled median absolute deviations, 15 ms) from their median are dropped
// and the median of the rest is the offset. Valid with at least kMinimumStrums kept.
CalibrationResult MeasureOffset(const std::vector<double>& clickSeconds, const std::vector<double>& strumSeconds,
                                double clickPeriodSeconds);

class CCalibrationSession {
public:
    static constexpr double kClickPeriodSeconds = 0.5;
    static constexpr int kClickCount = 20; // ten seconds of clicks
    static constexpr double kLeadInSeconds = 1.0;
    static constexpr int kMinimumStrums = 8;

    // Starts the clicks: the first comes kLeadInSeconds after now (seconds of the caller's clock).
    void Start(double now);
    bool Running() const { return running; }
    // How many clicks fell due since the last call; the caller plays or flashes them now, and
    // now is when the player is given them (a slow frame gives a click late, and the strums
    // are measured from it).
    int TakeDueClicks(double now);
    // Seconds since the latest click was given, or a negative number before the first.
    double SinceLastClick(double now) const;
    // A strum at its own moment (the key event's), which may lie before the frame's now.
    void Strum(double at);
    double NextClickAt() const { return running && clicksGiven < kClickCount ? ClickTime(clicksGiven) : -1.0; }
    // The share of the clicks done, 0..1.
    float Progress(double now) const;
    // True once the last click is half a period past; the session stops and has its result.
    bool Finished(double now);
    const CalibrationResult& Result() const { return result; }

private:
    double ClickTime(int index) const { return start + kLeadInSeconds + index * kClickPeriodSeconds; }

    double start = 0.0;
    int clicksGiven = 0;
    std::vector<double> givenAt; // the moment each click was given
    bool running = false;
    std::vector<double> strums;
    CalibrationResult result;
};
