#pragma once
// One entry of the pause menu.

struct PauseItem {
    bool selected = false;
    float x = 0.0f;     // left edge of the label, 800 by 600 grid
    float y = 0.0f;     // baseline of the label
    char label[50] = {};
    int target = 0;     // 0 resume, 15 restart the song, 9 leave to the world map
};
