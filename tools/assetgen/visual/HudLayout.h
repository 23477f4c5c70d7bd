#pragma once
// The HUD's font as Scripts/Hud.lua chooses it. The level loader rebuilds the shared font as
// "Tahoma" 14 after the HUD script ran, so the HUD text is always printed in that face; the
// score plate's digit places are laid out for its glyph advances.
inline constexpr const char* kHudFontFace = "Tahoma";
inline constexpr int kHudFontHeight = 14;
