#pragma once
// Where things land on the 800 x 600 screen. The game draws the scene, the fighters, the
// board and the world-map markers in the board view (translate 0, 0, -4.7, then -75 degrees
// about x) under a 45-degree perspective; the world map's pictures are seen by the map
// camera (pitched by -0.6 radians, then moved back and down). The level staging and the
// world map use these to place things where the player sees them.
#include "common/Paint.h"
#include "visual/Math3D.h"

M4 BoardView();
// Screen pixels (origin top left) of a point in eye space; z < 0 is in front.
Vec2 ProjectToScreen(V3 eye);
// Screen pixels of a point of the world-map picture (u, v from its top left, 0..1).
Vec2 MapPictureToScreen(float u, float v);
// The marker-frame position (x, 0, z) that appears at a screen point.
V3 MarkerPositionAt(Vec2 screen);

// The fretboard's "stage" frame: y up, x right, -z away from the player. A level scene or a
// fighter built in it stands upright in the board view when rotated 90 degrees about x.
V3 StageToBoard(V3 stage);
