#pragma once
// A player that reads the board and presses the keyboard's frets and strum through the input
// layer, hitting every note: for demos, the balance simulation and benchmarks. It never
// touches the scoring; what it does is what a person at the keyboard could do.
#include <set>

class CNoteTrack;
struct CNote;

class CAutoPlayer {
public:
    // Once per frame, before the frame's input is read: releases last frame's strum, frets the
    // note or chord nearest the strike line once it is close enough, and strums it.
    void Step(const CNoteTrack& track);
    // Releases every key it holds (the song ended or the player took over).
    void ReleaseAll();

private:
    void SetFret(int fret, bool down); // fret 0 is the green key

    bool fretDown[5] = {};   // by fret
    float holdUntil[5] = {}; // by lane: the song clock at which its fret may let go
    bool strumDown = false;
    float lastClock = 0.0f; // song clock at the previous step
    std::set<const CNote*> played;
};
