#pragma once
// Where the three quest levels lie on the painted world map, in picture coordinates (u, v
// from the top left, 0..1). The painting puts each place there and the level list puts each
// level's marker over it.
struct MapPlace {
    const char* level; // the level name of the level list
    float u, v;
};

inline constexpr MapPlace kMapPlaces[3] = {
    {"Tavern", 0.40f, 0.80f},
    {"Forest", 0.60f, 0.52f},
    {"Volcano", 0.78f, 0.22f},
};
