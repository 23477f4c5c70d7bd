#pragma once
// The painters behind Illustrations.h, one per picture, and the settings shared by acts.
#include "common/Image.h"

namespace story {

Image PaintAct1Title();
Image PaintAct1Silence();
Image PaintAct1Heroes();
Image PaintAct1Drunkard();
Image PaintAct2Title();
Image PaintAct2Road();
Image PaintAct2Phantom();
Image PaintAct3Title();
Image PaintAct3Peak();
Image PaintAct3Dragon();
Image PaintFinaleBurst();
Image PaintFinaleDawn();
Image PaintFinaleEnd();

// The village of the first act, standing on a line at y = 650; the finale dresses it up.
struct VillageLook {
    Color wall;
    Color roof;
    Color window; // alpha 0: the windows are dark
    Color trees;
};
void PaintVillage(Image& image, const VillageLook& look);

// The tavern's plank wall with its beams, and the floor from `floorY` down.
void PaintTavernRoom(Image& image, float floorY);

// The inside of Ember Peak: rock, stalactites, the lava pool and the throne.
void PaintDragonCave(Image& image, float brightness);
// The rock the party stands on at the bottom left of the cave, above the lava.
void PaintCaveLedge(Image& image);

} // namespace story
