#pragma once
// The two calibration pages reached from Options, drawn on the options page's parchment:
// audio plays a steady click and the player strums on each one; video flashes the strike
// line silently and the player strums when he sees it. At the end the measured offset is
// shown with its spread and kept (into the settings) or discarded. Back leaves at any time.
#include "rhythm/Calibration.h"

class CGuitar;

class CCalibrationPage {
public:
    enum class Kind { Audio, Video };

    void Begin(Kind kind, double now);
    bool Active() const { return stage != Stage::Closed; }
    // The clock reading of the page's next click (seconds), or a negative number when no
    // more clicks come.
    double NextClickAt() const { return session.NextClickAt(); }
    // One frame of input at now (seconds of the platform clock): the clicks that fall due,
    // strums, and the choice at the end.
    void Update(CGuitar& guitar, double now);
    // Draws the page over the options background in the layout's grid.
    void Render(double now) const;

    // The offset the measurement gives the settings: the audio calibration's median, or the
    // video calibration's median less the audio offset already set.
    static int OffsetToKeep(Kind kind, const CalibrationResult& result, int audioOffsetMs);

private:
    enum class Stage { Closed, Measuring, Result };

    void Keep() const;

    Kind kind = Kind::Audio;
    Stage stage = Stage::Closed;
    CCalibrationSession session;
    double lastClickAt = -1.0;
    bool keepSelected = true;
};
