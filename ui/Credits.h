#pragma once
// The credits sequence of the game's credits states: credit lines scrolling up on the left,
// portraits fading in and out on the right, the fretboard scrolling behind, and the bar
// that knocks a line out when the player holds green and strums as the line passes it.

class CCredits {
public:
    static CCredits& Instance();

    // The credits start (one tick): reads the credits file, loads the pictures, starts the
    // music; the game then enters its credits state.
    void Start();
    // Reads the devices; Escape or Back leaves to the main menu (returns false, page 3).
    // Otherwise the green fret and a strum knock out the line passing the bar.
    bool HandleInput();
    // The credits step of the gameplay update: scroll, portraits, scroll-off, reveal, loop.
    void Step(float dt);
    void Render();
    // The credits end (one tick): frees the lines, the music and the pictures.
    void End();

private:
    CCredits() = default;
};
