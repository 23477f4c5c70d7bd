#pragma once
// The heads-up display of a song: score with multiplier and streak, the morale gauge with its
// needle and the enemy's life bar. A Lua script ("Scripts/Hud.lua") picks the pictures and the
// font through SetHudImage(file, key), SetFontSize(face, size) and SetHudFontColor(r, g, b, a);
// positions and behaviour are fixed here. The HUD slides in from the screen edges at the start
// of a song and shows the score text once it is in place.
class CPlayerStats;

enum HudTexture : int { kHudScoreCombo = 0, kHudMorale = 1, kHudMoraleNeedle = 2, kHudParty = 3, kHudTextureCount = 4 };

class CHudScript {
public:
    static CHudScript& Instance();

    // Frees the textures of the previous load, makes four new ones and runs the script in a
    // fresh restricted Lua state (media/ScriptSandbox.h). A script that cannot be loaded is
    // skipped; errors and limits stop the script but keep what it set before them. GL context
    // current.
    void Load(const char* scriptPath);
    void ReleaseTextures();
    // The HUD slides in again at the next song.
    void ResetSlide() { slide = 0.0f; }
    // Draws the HUD over the whole 800 by 600 viewport and restores the 3D projection. The
    // enemy bar only with showEnemyBar. True once the HUD has slid fully in.
    bool Draw(float dt, bool showEnemyBar);

    float Slide() const { return slide; }
    unsigned int Texture(HudTexture slot) const { return textures[slot]; }
    const float* FontColour() const { return fontColour; }
    bool HasFont() const { return fontChosen; }

    // The script's functions. SetImage loads a Targa file into the texture of the key (matched
    // without regard to case); false when the file cannot be read or the key is none of the
    // four, which leaves every texture alone.
    bool SetImage(const char* file, const char* key);
    void SetFont(const char* face, int size);
    void SetFontColour(float red, float green, float blue, float alpha);

private:
    CHudScript();

    void DrawPictures();
    void DrawText();

    unsigned int textures[kHudTextureCount] = {};
    bool texturesMade = false;
    bool fontChosen = false; // SetFontSize has run: the game's font is the HUD font
    float fontColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float slide = 0.0f;
    CPlayerStats* figures;
};
