#include "ui/CalibrationPage.h"

#include "app/Settings.h"
#include "input/Guitar.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "ui/MenuSystemInternal.h"
#include "ui/PageDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace page_drawing;

namespace {

constexpr double kFlashSeconds = 0.08;
constexpr float kTextLeft = 140.0f;

} // namespace

int CCalibrationPage::OffsetToKeep(Kind kind, const CalibrationResult& result, int audioOffsetMs)
{
    const double measured = std::lround(result.offsetMs);
    return static_cast<int>(kind == Kind::Audio ? measured : measured - audioOffsetMs);
}

void CCalibrationPage::Begin(Kind chosen, double now)
{
    kind = chosen;
    if (kind == Kind::Audio)
        CSoundManager::Instance().CreateSound(sound::kCalibrationClickFile, sound::kCalibrationClick, false);
    stage = Stage::Measuring;
    session.Start(now);
    lastClickAt = -1.0;
    keepSelected = true;
}

void CCalibrationPage::Update(CGuitar& guitar, double now)
{
    if (stage == Stage::Closed)
        return;
    if (guitar.Back()) {
        stage = Stage::Closed;
        return;
    }
    if (stage == Stage::Measuring) {
        for (int due = session.TakeDueClicks(now); due > 0; --due)
            if (kind == Kind::Audio)
                CSoundManager::Instance().PlaySound(sound::kCalibrationClick);
        // Each strum at its own moment: a slow frame must not make the player look late.
        for (const PlayEvent& event : guitar.TakePlayEvents())
            if (event.kind == PlayEvent::kStrum)
                session.Strum(std::min(now, menu::CounterSeconds(event.counter)));
        // The bar's latches follow it all the same, so a strum held into the result moves nothing.
        guitar.StrumUp();
        guitar.StrumDown();
        if (session.Finished(now)) {
            stage = Stage::Result;
            keepSelected = session.Result().valid;
        }
        return;
    }
    const bool up = guitar.StrumUp();
    const bool down = guitar.StrumDown();
    if ((up || down) && session.Result().valid)
        keepSelected = !keepSelected;
    if (guitar.Confirm()) {
        if (keepSelected)
            Keep();
        stage = Stage::Closed;
    }
}

void CCalibrationPage::Keep() const
{
    CSettings& settings = CSettings::Instance();
    SettingsValues values = settings.Values();
    const int offset = OffsetToKeep(kind, session.Result(), values.audioOffsetMs);
    (kind == Kind::Audio ? values.audioOffsetMs : values.videoOffsetMs) = offset;
    settings.Store(values);
    SongTimingOffsets() = TimingOffsetsOf(values); // the next song is judged with it
}

void CCalibrationPage::Render(double now) const
{
    if (stage == Stage::Closed)
        return;
    BeginPage(kind == Kind::Audio ? "Audio Calibration" : "Video Calibration", 290);
    // A sheet of the parchment's colour over the options' controls, below the title (the bars'
    // marks are part of the page's picture).
    glColor4f(0.91f, 0.82f, 0.65f, 0.94f);
    FillRect(130, 165, 670, 520);

    if (stage == Stage::Measuring) {
        Ink();
        Print(kind == Kind::Audio ? "Strum on every click you hear." : "Strum when you see the line flash.", kTextLeft, 200);
        Print("Back leaves without a change.", kTextLeft, 240);
        // The strike line: it flashes with every click on the video page and pulses softly
        // on the audio page, so the player has something to look at.
        const double since = session.SinceLastClick(now);
        const bool flash = since >= 0.0 && since < kFlashSeconds;
        if (kind == Kind::Video && flash)
            glColor4f(1.0f, 0.95f, 0.6f, 1.0f);
        else
            glColor4f(0.35f, 0.25f, 0.12f, kind == Kind::Audio && flash ? 0.6f : 0.35f);
        FillRect(200, 300, 600, 330);
        Ink();
        FillRect(200, 380, 200 + 400 * session.Progress(now), 400);
        OutlineRect(200, 380, 600, 400);
    } else {
        const CalibrationResult& result = session.Result();
        char line[96];
        Ink();
        if (result.valid) {
            std::snprintf(line, sizeof line, "Offset %+d ms, spread %d ms", static_cast<int>(std::lround(result.offsetMs)),
                          static_cast<int>(std::lround(result.spreadMs)));
            Print(line, kTextLeft, 210);
            std::snprintf(line, sizeof line, "%d strums counted, %d left out", result.used, result.dropped);
            Print(line, kTextLeft, 250);
        } else {
            Print("Too few strums near the clicks.", kTextLeft, 210);
            Print("Try again, strumming on each one.", kTextLeft, 250);
        }
        if (result.valid) {
            keepSelected ? Highlight() : Ink();
            Print("Keep", kTextLeft, 330);
        }
        !keepSelected ? Highlight() : Ink();
        Print("Discard", kTextLeft, 380);
    }
    glDisable(GL_BLEND);
}
