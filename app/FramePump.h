#pragma once
// The frame pump: one game frame per call of DrawFrame, the two projection modes and the
// frame-rate title.

class CGame;

namespace framepump {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Points the pump at its game, initialises the game and the fixed GL state (clear colour,
// fog) and selects projection mode 0. The GL context must be current.
void InitGL(CGame& game);

// One frame: ticks the game and, when its state differs from the projection mode, makes
// the state the mode and applies it. False when the game wants to end.
bool DrawFrame();

// Viewport and projection of the current mode: 0 is a pixel grid with the origin at the
// top left, 2 is a 45-degree perspective; any other mode leaves the projection alone.
void ResizeScene(int width, int height);

int ProjectionMode();
// Makes state the projection mode and applies it when it differs from the current mode.
void FollowState(int state);

// After each swapped frame: every 100 frames writes "Bardwyn - FPS: %.1f" into the title.
void CountFrameForTitle();

} // namespace framepump
