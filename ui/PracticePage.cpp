/*
 * Keeps the choices of a practice run and edits them one line at a time. Open fills in the
 * sections, Update moves between lines and passes changes to Change, and Render shows the same
 * fields. When Update returns Start the page is already closed, but its fields stay, so the caller
 * can still read the run from Run.
 */
#include "ui/PracticePage.h"

#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "ui/PageDrawing.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

constexpr int kSlowestPercent = 50;
constexpr int kSpeedStep = 5;

} // namespace

void CPracticePage::Open(std::string songTitle, std::vector<SongSection> songSections)
{
    title = std::move(songTitle);
    sections = std::move(songSections);
    // The list is never left empty: Change divides by its size, and Run and Render index it.
    if (sections.empty())
        sections.push_back({0.0f, "Whole song"});
    // Speed and loop are not reset here, so they carry over from the last time the page was open.
    first = 0;
    last = sections.size() - 1;
    line = kFrom;
    open = true;
}

void CPracticePage::Change(int step)
{
    const int count = static_cast<int>(sections.size());
    // Adding count keeps the sum from going negative: with 4 sections, one step back from 0 gives
    // (0 - 1 + 4) % 4 = 3.
    const auto cycled = [count, step](size_t at) { return static_cast<size_t>((static_cast<int>(at) + step + count) % count); };
    switch (line) {
    case kFrom:
        first = cycled(first);
        // Moving one end past the other drags the other along, so first <= last holds for
        // PracticeRange.
        last = std::max(last, first);
        break;
    case kTo:
        last = cycled(last);
        first = std::min(first, last);
        break;
    case kSpeed:
        speedPercent += step * kSpeedStep;
        // The speed wraps at both ends: 100 + 5 becomes 50, and 50 - 5 becomes 100.
        if (speedPercent > 100)
            speedPercent = kSlowestPercent;
        if (speedPercent < kSlowestPercent)
            speedPercent = 100;
        break;
    case kLoop: loop = !loop; break;
    default: break;
    }
}

CPracticePage::Outcome CPracticePage::Update(CGuitar& guitar, CQRT_DirectInput& input)
{
    if (!open)
        return Outcome::Stay;
    if (guitar.Back() || input.KeyPressed(DIK_ESCAPE)) {
        open = false;
        return Outcome::Leave;
    }
    if (guitar.StrumDown())
        line = (line + 1) % kLineCount;
    if (guitar.StrumUp())
        line = (line + kLineCount - 1) % kLineCount;
    if (input.KeyPressed(DIK_LEFT))
        Change(-1);
    if (input.KeyPressed(DIK_RIGHT))
        Change(1);
    if (guitar.Confirm()) {
        if (line == kStart) {
            open = false;
            return Outcome::Start;
        }
        // Confirm on a line other than Start is one step forward, so the wrapping in Change lets
        // it reach each value.
        Change(1);
    }
    return Outcome::Stay;
}

PracticeRun CPracticePage::Run() const
{
    PracticeRun run = PracticeRange(sections, first, last);
    run.speedPercent = speedPercent;
    run.loop = loop;
    // For example "Practice: Intro to Verse, 75%"; a single section is named once.
    run.label = "Practice: " + sections[first].name + (last != first ? " to " + sections[last].name : "") + ", " +
                std::to_string(speedPercent) + "%";
    return run;
}

void CPracticePage::Render() const
{
    if (!open)
        return;
    page_drawing::OverlayPanel(170.0f, 130.0f, 630.0f, 470.0f);
    const auto centred = page_drawing::PrintCentred;
    CFont& font = CFont::Instance();
    centred("Practice", 170.0f);
    centred(title, 200.0f);
    const std::string values[kLineCount] = {sections[first].name, sections[last].name,
                                            std::to_string(speedPercent) + "%", loop ? "On" : "Off", ""};
    const char* const labels[kLineCount] = {"From", "To", "Speed", "Loop", "Start"};
    for (int i = 0; i < kLineCount; ++i) {
        const float y = 250.0f + 32.0f * static_cast<float>(i);
        if (i == line)
            glColor4f(1.0f, 0.85f, 0.2f, 1.0f);
        else
            glColor4f(0.85f, 0.78f, 0.65f, 1.0f);
        font.Print(labels[i], 215.0f, y);
        font.Print(values[i], 585.0f - font.TextWidth(values[i]), y);
    }
    glColor4f(0.75f, 0.68f, 0.55f, 1.0f);
    centred("Up/Down: line   Left/Right or A: change   S: back", 445.0f);
    // Undoes the blending OverlayPanel turned on; texturing and depth testing stay off.
    glDisable(GL_BLEND);
}
