#pragma once
// The four spells: which one is active, what casting and ending it do, and what each note hit
// adds while it lasts. The gameplay update casts and ends spells and drains the mana; judging
// calls the per-hit steps; the note track's rendering shows the slash overlay of the damage
// spell for a moment after each hit.
class CCameraDirector;
class CPlayerStats;

enum SpellNumber : int { kSpellHealing = 1, kSpellDamage = 2, kSpellAmplify = 3, kSpellDefence = 4 };

class CSpellState {
public:
    // The process-wide spell state; created on first use, which loads the slash picture (the
    // GL context must be current then).
    static CSpellState& Instance();

    bool healing = false;
    bool damage = false;
    bool amplify = false;
    bool defence = false;

    // Set by judging when a hit lands during the damage spell; the note track's rendering
    // draws the overlay while it is set and clears it once slashTimer, which it advances every
    // frame, passes 0.4 s.
    bool slashOverlay = false;
    float slashTimer = 0.0f;

    // The camera director that the damage spell shakes; none until the game sets it.
    void SetCameraDirector(CCameraDirector* director) { cameraDirector = director; }

    // Spell numbers 1..4 (SpellNumber); other numbers do nothing.
    void Cast(int spell);
    void End(int spell);
    // Ends every spell without a sound and stops its overlay: the song that cast it is over.
    void Reset();
    bool IsAnyActive() const { return healing || damage || amplify || defence; }

    // Per-hit steps, each run by judging only while its spell is active.
    void HealingHit();       // heals the party by 2 and lifts morale by 1, past 100 if need be
    void DamageHit();        // the enemy loses 1 life, a hit sound, a camera shake
    void StartAmplifyLoop(); // the amplify loop sound, at the first hit after the cast
    void StartDefenceLoop(); // the defence loop sound, at the first upkeep frame after the cast

    // The slash picture over the right of the screen, in a 2D view; leaves the 3D projection.
    void DrawSlashOverlay() const;

private:
    CSpellState();

    CPlayerStats* stats;
    CCameraDirector* cameraDirector = nullptr;
    bool loopPending = false; // set by casting amplify or defence until its loop sound starts
};
