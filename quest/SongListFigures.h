#pragma once
// What the free-play list shows of a song beside its title and performer: how long its chart
// runs, a difficulty rating from how densely its notes come, and the best score of its table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ChartNote;

struct SongListFigures {
    int lengthSeconds = 0; // to the end of the last note and its hold, rounded up
    int rating = 0;        // 1 (sparse) to 5 (dense); 0 for a chart without notes
    uint32_t bestScore = 0;
};

// Length and rating of the chart's notes; the best score is left at 0.
SongListFigures FiguresOfChart(const std::vector<ChartNote>& notes);
// The figures of the song whose chart file is chartPath (its last three characters name the
// kind: the chart is read as "kzb", the high scores as "hss"). A missing file gives zeros.
SongListFigures ReadSongListFigures(std::string_view chartPath);

// "m:ss", e.g. "3:05"; "-" for no length.
std::string FormatSongLength(int seconds);
// The rating's word, from "Gentle" (1) to "Wild" (5); "-" for none.
const char* RatingName(int rating);
