#pragma once
// The detailed figures of a song on the result pages, in the 800 by 600 layout with the
// current font and colour: rows of a label and its value, and the strip of the song with
// its misses by section.
#include <string>
#include <vector>

class CPlayerStats;
class SongResults;

struct ResultRow {
    std::string label;
    std::string value;
};

// The specified breakdown: notes hit and missed, score, the two bonuses and the total.
std::vector<ResultRow> BreakdownRows(const CPlayerStats& stats);
// Accuracy, longest streak, hammer-ons hit and sustain held (these two as shares of the chart's).
std::vector<ResultRow> DetailRows(const CPlayerStats& stats);

// Each label at left, its value ending at right, the first baseline at top, rowHeight apart.
void DrawResultRows(const std::vector<ResultRow>& rows, float left, float right, float top, float rowHeight);
// Text centred on x.
void PrintCentred(const std::string& text, float x, float y);

// The song from left to right as one cell per section (its width its share of the song), each
// tinted by its share of missed notes (grey when none was played) with a mark at every miss;
// the count of misses printed
// in each cell wide enough for it. Below: which section had the most misses.
void DrawMissStrip(const SongResults& results, float left, float top, float right, float bottom);
// "Most misses: NAME (N)", or "No note missed".
std::string WorstSectionLine(const SongResults& results);
