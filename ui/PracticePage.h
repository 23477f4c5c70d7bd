#pragma once
// The practice page over the free-play list: which sections of the selected song, at which
// speed, looped or once. Up and Down choose a line; Left and Right (or Confirm) change it;
// Confirm on "Start" begins, Back leaves. Drawn in the 800 by 600 layout with the current font.
#include "game/Practice.h"

#include <string>
#include <vector>

class CGuitar;
class CQRT_DirectInput;

class CPracticePage {
public:
    enum class Outcome { Stay, Start, Leave };

    void Open(std::string title, std::vector<SongSection> sections);
    void Close() { open = false; }
    bool IsOpen() const { return open; }
    // One frame of input.
    Outcome Update(CGuitar& guitar, CQRT_DirectInput& input);
    void Render() const;
    // The run the page stands on.
    PracticeRun Run() const;

    enum Line { kFrom, kTo, kSpeed, kLoop, kStart, kLineCount };
    int SelectedLine() const { return line; }

private:
    void Change(int step);

    bool open = false;
    std::string title;
    std::vector<SongSection> sections;
    size_t first = 0, last = 0;
    int speedPercent = 75;
    bool loop = true;
    int line = kFrom;
};
