#pragma once
// The slash picture flashed over the right of the screen while the damage spell lands hits.
// Main thread, GL context current.
#include <GL/gl.h>

// Loads "Assets\Images\slash.tga" into the process-wide slash texture (a missing picture
// leaves it empty, without a message). Loading again replaces the texture.
void LoadSlashTexture();
// Draws the picture over x 560..660, y 100..400 of the 800 by 600 screen, then leaves the
// standard 3D projection and an identity model-view set up, whatever was set before.
void DrawSlashOverlay();
GLuint SlashTexture();
