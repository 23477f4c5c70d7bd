/*
 * Lists the kept runs of one song and lets the player pick one. Open takes over the runs and
 * selects the first, Update moves the selection, and Render turns each run into texts through
 * ReplayRowOf. On Watch the page closes but keeps its runs and row, so the chosen run can still be
 * read.
 */
#include "ui/ReplayPage.h"

#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "ui/PageDrawing.h"

#include <GL/gl.h>

#include <cstdio>

namespace {

constexpr int kShownRows = 8; // four difficulties, best and last each

} // namespace

ReplayRowTexts ReplayRowOf(const KeptReplay& kept)
{
    const Replay& run = kept.run;
    std::string difficulty = run.difficulty;
    // Guards the access to the first letter, which is expected in lower case: "easy" becomes
    // "Easy".
    if (!difficulty.empty())
        difficulty[0] = static_cast<char>(difficulty[0] - 'a' + 'A');
    char accuracy[16];
    // One decimal: 98.46 reads as "98.5%".
    std::snprintf(accuracy, sizeof accuracy, "%.1f%%", run.result.accuracy);
    return {kept.which, difficulty, std::to_string(run.result.score), accuracy, run.played.empty() ? "-" : run.played};
}

void CReplayPage::Open(std::string songTitle, std::vector<KeptReplay> keptRuns)
{
    title = std::move(songTitle);
    runs = std::move(keptRuns);
    // Runs past the eighth are dropped from the end, so the order the caller passes decides which
    // stay. The eighth row stands at 270 + 7 * 24 = 438, just above the hint at 445.
    if (runs.size() > static_cast<size_t>(kShownRows))
        runs.resize(kShownRows);
    row = 0;
    open = true;
}

CReplayPage::Outcome CReplayPage::Update(CGuitar& guitar, CQRT_DirectInput& input)
{
    if (!open)
        return Outcome::Stay;
    if (guitar.Back() || input.TakeKeyPress(DIK_ESCAPE)) {
        open = false;
        return Outcome::Leave;
    }
    // The checks for count > 0 below keep an empty list from dividing by zero, and keep Confirm
    // from choosing a run that does not exist.
    const int count = static_cast<int>(runs.size());
    if (count > 0 && guitar.StrumDown())
        row = (row + 1) % count;
    if (count > 0 && guitar.StrumUp())
        row = (row + count - 1) % count;
    if (guitar.Confirm() && count > 0) {
        open = false;
        return Outcome::Watch;
    }
    return Outcome::Stay;
}

void CReplayPage::Render() const
{
    if (!open)
        return;
    page_drawing::OverlayPanel(110.0f, 130.0f, 690.0f, 470.0f);
    const auto centred = page_drawing::PrintCentred;
    CFont& font = CFont::Instance();
    centred("Replays", 170.0f);
    centred(title, 200.0f);
    if (runs.empty()) {
        glColor4f(0.85f, 0.78f, 0.65f, 1.0f);
        centred("No run of this song is kept yet.", 270.0f);
        centred("Play it to the end, then watch it here.", 300.0f);
    }
    // Columns: the run and its difficulty from the left, the figures right-aligned.
    const auto printRow = [&font](const ReplayRowTexts& texts, float y) {
        font.Print(texts.which, 130.0f, y);
        font.Print(texts.difficulty, 300.0f, y);
        font.Print(texts.score, 425.0f - font.TextWidth(texts.score), y);
        font.Print(texts.accuracy, 510.0f - font.TextWidth(texts.accuracy), y);
        font.Print(texts.played, 670.0f - font.TextWidth(texts.played), y);
    };
    if (!runs.empty()) {
        glColor4f(0.65f, 0.58f, 0.45f, 1.0f);
        // The headings go through printRow too, so they line up with the columns below them.
        printRow({"Run", "Difficulty", "Score", "Accuracy", "Played"}, 240.0f);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        if (static_cast<int>(i) == row)
            glColor4f(1.0f, 0.85f, 0.2f, 1.0f);
        else
            glColor4f(0.85f, 0.78f, 0.65f, 1.0f);
        printRow(ReplayRowOf(runs[i]), 270.0f + 24.0f * static_cast<float>(i));
    }
    glColor4f(0.75f, 0.68f, 0.55f, 1.0f);
    centred(runs.empty() ? "S: back" : "Up/Down: run   A: watch   S: back", 445.0f);
    glDisable(GL_BLEND);
}
