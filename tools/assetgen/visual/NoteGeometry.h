#pragma once
// What the note pictures and the note model agree on: the model maps its girdle (radius 1 in
// model units) onto a circle of this radius, as a fraction of half the picture's size.
constexpr float kNoteSettingRadius = 0.96f;
