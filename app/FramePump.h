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

// The window's drawable size changed (or was first known): the layout follows it and the
// current mode's projection is applied again.
void ResizeScene(int width, int height, bool fillWidth = false);
// Viewport and projection of the current mode: 0 is the 800 by 600 layout grid with the
// origin at its top left, 2 is a 45-degree perspective over the whole window; any other mode
// leaves the projection alone.
void ApplyProjection();

int ProjectionMode();
// Makes state the projection mode and applies it when it differs from the current mode.
void FollowState(int state);

// After each swapped frame: every 100 frames writes "Bardwyn - FPS: %.1f" into the title.
void CountFrameForTitle();

} // namespace framepump
