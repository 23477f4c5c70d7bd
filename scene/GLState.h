#pragma once
// Named set-ups of the GL projection, so every pass states the state it draws in.

// Viewport (0, 0, width, height), a pixel grid with the origin at the top left and y
// growing downwards, identity model-view.
void SetPixelProjection(int width, int height);
// Viewport (0, 0, width, height), gluPerspective(45, width / height, 0.1f, 500), identity model-view.
void SetPerspectiveProjection(int width, int height);

// The 800 by 600 layout grid on its place in the window (see ScreenLayout.h): viewport
// LayoutRect(), origin at the layout's top left, identity model-view.
void SetLayoutProjection();
// The 3D view over the whole window.
void SetScreenPerspective();

// The 2D overlay inside a 3D frame, and the way back to the 3D projection.
inline void BeginOverlay2D() { SetLayoutProjection(); }
inline void RestorePerspective3D() { SetScreenPerspective(); }

// The game's fog: linear from 2 to 8.5, dark grey, enabled. Set once at start-up; passes
// that must not be fogged switch it off and on again.
void EnableSceneFog();

// Pushes the model-view matrix and enters the fretboard's frame: 4.7 units ahead, tilted back
// by 75 degrees. The caller pops it.
void PushBoardView();
