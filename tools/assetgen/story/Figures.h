#pragma once
// The cast of the story, painted as storybook figures: the party (Wedge the warrior, Mervin
// the wizard) and the three foes (the Drunkard, the Phantom, the Dragon). Each stands with
// its feet at (x, baseY) and is `height` pixels tall (the Dragon: its curled body); figures
// face right unless turned round.
#include "common/Image.h"

namespace story {

struct Placement {
    float x = 0;
    float baseY = 0;
    float height = 100;
    bool facingLeft = false;
};

enum class DragonMood { Watching, Dizzy };

void DrawWedge(Image& image, const Placement& at);
void DrawMervin(Image& image, const Placement& at);
void DrawDrunkard(Image& image, const Placement& at);
void DrawPhantom(Image& image, const Placement& at);
void DrawDragon(Image& image, const Placement& at, DragonMood mood);

} // namespace story
