/*
 * Turns a song's statistics into rows of text and draws them, together with a strip that shows
 * where in the song notes were missed. BreakdownRows and DetailRows build label and value pairs
 * without drawing, and DrawResultRows lays them out in the current font and colour. DrawMissStrip
 * works in two passes, coloured cells and marks first and the counts after, so that the counts
 * appear in the caller's text colour.
 */
#include "ui/ResultFigures.h"

#include "media/Font.h"
#include "ui/PageDrawing.h"
#include "rhythm/PlayerStats.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

namespace {

std::string Percent(double value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", value);
    return text;
}

// The colour of the current text, kept while the strip draws in its own.
class SavedColour {
public:
    // Reads the current colour from OpenGL; the destructor puts it back when the scope ends.
    SavedColour() { glGetFloatv(GL_CURRENT_COLOR, colour); }
    ~SavedColour() { glColor4fv(colour); }
    // A copy would set the colour a second time when it is destroyed, so copying is ruled out.
    SavedColour(const SavedColour&) = delete;
    SavedColour& operator=(const SavedColour&) = delete;

private:
    float colour[4] = {};
};

} // namespace

std::vector<ResultRow> BreakdownRows(const CPlayerStats& stats)
{
    return {
        {"Notes Hit", std::to_string(stats.notesHit)},
        {"Notes Missed", std::to_string(stats.notesMissed)},
        {"Score", std::to_string(stats.score)},
        {"Party Life Bonus", std::to_string(stats.PartyLifeBonus())},
        {"Enemy Life Bonus", std::to_string(stats.EnemyLifeBonus())},
        {"Total Score", std::to_string(stats.TotalScore())},
    };
}

std::vector<ResultRow> DetailRows(const CPlayerStats& stats)
{
    const SongResults& results = stats.results;
    // Shares, not counts ("1234 of 1500" would not fit beside its label); a dash for a chart
    // with none.
    const auto share = [](bool any, double percent) { return any ? Percent(percent) : std::string("-"); };
    // The arguments of share are computed before it is called, so the percentage is worked out
    // even where the dash is shown.
    return {
        {"Accuracy", Percent(RunAccuracy(stats))},
        {"Longest Streak", std::to_string(results.longestStreak)},
        {"Hammer-ons", share(results.HammerOns() > 0, SongResults::AccuracyPercent(results.hammerOnsHit, results.HammerOns()))},
        {"Sustain Held", share(results.SustainSeconds() > 0.0, results.SustainPercent())},
    };
}

// Unlike page_drawing::PrintCentred, which centres on x = 400, this one takes the centre from the
// caller.
void PrintCentred(const std::string& text, float x, float y)
{
    CFont& font = CFont::Instance();
    font.Print(text, x - 0.5f * font.TextWidth(text), y);
}

void DrawResultRows(const std::vector<ResultRow>& rows, float left, float right, float top, float rowHeight)
{
    CFont& font = CFont::Instance();
    float y = top;
    for (const ResultRow& row : rows) {
        font.Print(row.label, left, y);
        font.Print(row.value, right - font.TextWidth(row.value), y);
        y += rowHeight;
    }
}

void DrawMissStrip(const SongResults& results, float left, float top, float right, float bottom)
{
    // At least 1 ms, so that xOf never divides by zero.
    const float end = std::max(results.EndMs(), 1.0f);
    // Maps a time to the strip, holding times outside the song at its edges. With left 100, right
    // 500 and end 200000, the time 50000 falls at 100 + 400 * 0.25 = 200.
    const auto xOf = [&](float ms) { return left + (right - left) * std::clamp(ms / end, 0.0f, 1.0f); };
    const std::vector<SectionResult>& sections = results.Sections();
    {
        // Must go out of scope before the counts are printed below, or they would take the colour
        // of the marks.
        SavedColour keep;
        glDisable(GL_TEXTURE_2D);
        for (size_t i = 0; i < sections.size(); ++i) {
            // The first cell starts at left and the last ends at right whatever the section times
            // say, so the strip is filled to both ends.
            const float x0 = i == 0 ? left : xOf(sections[i].section.startMs);
            const float x1 = i + 1 < sections.size() ? xOf(sections[i + 1].section.startMs) : right;
            // A section that starts where the next one does, or past the end of the song, has no
            // width to draw.
            if (x1 <= x0)
                continue;
            // Green for a clean section to red for one whose every note was missed; a section
            // the song did not reach (a defeat) stays grey.
            const int played = sections[i].hit + sections[i].missed;
            // With 1 hit and 3 missed the share is 0.75, which gives red 0.25 + 0.45 = 0.70 and
            // green 0.55 - 0.30 = 0.25.
            const float share = played > 0 ? float(sections[i].missed) / float(played) : 0.0f;
            if (played > 0)
                glColor4f(0.25f + 0.6f * share, 0.55f - 0.4f * share, 0.2f, 0.85f);
            else
                glColor4f(0.45f, 0.42f, 0.38f, 0.5f);
            // Inset by one unit on each side, which leaves a gap of two between neighbouring
            // cells.
            page_drawing::FillRect(x0 + 1.0f, top, x1 - 1.0f, bottom);
        }
        // The marks come after the cells to lie on top of them, and take the upper 35% of the
        // height so the counts have room below.
        glColor4f(0.45f, 0.0f, 0.0f, 1.0f);
        for (const float ms : results.MissTimes()) {
            const float x = xOf(ms);
            page_drawing::FillRect(x - 1.0f, top, x + 1.0f, top + 0.35f * (bottom - top));
        }
    }
    // The counts, in the text colour, where they fit.
    CFont& font = CFont::Instance();
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].missed == 0)
            continue;
        const float x0 = i == 0 ? left : xOf(sections[i].section.startMs);
        const float x1 = i + 1 < sections.size() ? xOf(sections[i + 1].section.startMs) : right;
        const std::string count = std::to_string(sections[i].missed);
        // The number needs four units to spare; otherwise the cell goes without one.
        if (font.TextWidth(count) + 4.0f < x1 - x0)
            PrintCentred(count, 0.5f * (x0 + x1), bottom - 4.0f);
    }
}

std::string WorstSectionLine(const SongResults& results)
{
    const int worst = results.WorstSection();
    // A negative index stands for no worst section.
    if (worst < 0)
        return "No note missed";
    const SectionResult& section = results.Sections()[static_cast<size_t>(worst)];
    return "Most misses: " + section.section.name + " (" + std::to_string(section.missed) + ")";
}
