#pragma once
// The credits sequence of the game's credits states: credit lines scrolling up on the left,
// portraits fading in and out on the right, the fretboard scrolling behind, and the bar
// that knocks a line out when the player holds green and strums as the line passes it.
// The lines loop in passes until the player leaves. Main thread, GL context current.
#include "ui/CreditPortraits.h"
#include <GL/gl.h>

#include <string>
#include <vector>

class CCredits {
public:
    static constexpr int kPortraitCount = kCreditPortraitCount;

    static CCredits& Instance();

    // The credits start (one tick): reads "Scripts\KZ_Credits.txt" (lines up to "END" in
    // any case, then the music file), loads the pictures, starts the music; the game then
    // enters its credits state.
    void Start();
    // Reads the devices; Escape or Back leaves to the main menu (returns false, page 3).
    // Otherwise the green fret and a strum knock out the line passing the bar.
    bool HandleInput();
    // The credits step of the gameplay update: scroll, portraits, scroll-off, reveal, loop.
    void Step(float dt);
    void Render();
    // The credits end (one tick): frees the lines, the music and the pictures.
    void End();

    struct CreditLine {
        bool visible = false;
        std::string text;
    };
    const std::vector<CreditLine>& Lines() const { return lines; }
    float Scroll() const { return scroll; } // y of line 0 in pixels; line i is 30 pixels lower
    int PortraitIndex() const { return portraitIndex; } // -1 before the first portrait
    float PortraitAlpha() const { return portraitAlpha; }
    bool BarPressed() const { return barPressed; }
    const std::string& MusicFile() const { return musicFile; }

private:
    CCredits() = default;

    void ReadCreditsFile();
    void LoadPictures();
    void FreePictures();
    // The line passing the bar is knocked out.
    void Hit();
    void StepPortraits(float dt);
    void ScrollOff();
    void Reveal();
    void LoopWhenPassEnds();
    void DrawPictures() const;

    std::vector<CreditLine> lines;
    std::string musicFile;
    float scroll = 600.0f;
    int firstVisibleLine = 0; // the top-most line that has not left the screen
    int revealedLines = 0;    // lines revealed in the current pass
    bool barPressed = false;  // the green fret is held
    int portraitIndex = -1;
    float portraitAlpha = 0.0f;
    float portraitHold = 0.0f; // seconds fully shown; -1 while fading out
    GLuint barPictures[2] = {}; // resting, pressed
    GLuint portraits[kPortraitCount] = {};
    GLuint wall = 0; // the right half, with the portraits' frame
};
