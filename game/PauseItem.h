#pragma once
// One entry of the pause menu.

constexpr int kPauseTargetWorldMap = 9; // the page the item leaves to: the world map or the list

struct PauseItem {
    bool selected = false;
    float x = 0.0f;     // left edge of the label, 800 by 600 grid
    float y = 0.0f;     // baseline of the label
    char label[50] = {};
    int target = 0;     // 0 resume, 15 restart the song, 9 leave to the world map
};

// The label shown for the item: in free play the item that leads back to the list says so.
inline const char* PauseItemLabel(const PauseItem& item, bool freePlay)
{
    return item.target == kPauseTargetWorldMap && freePlay ? "Song List" : item.label;
}
