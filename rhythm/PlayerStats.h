#pragma once
// The player's figures during a song: morale drives the battle, mana pays for spells, score,
// multiplier and streak come from hitting notes, and the lives of the party and the enemy are
// set by the battle. Judging writes them; the battle, the HUD and the result pages read them.
#include "rhythm/SongResults.h"

#include <cstdint>

class CPlayerStats {
public:
    // The process-wide figures, created with the start values on first use.
    static CPlayerStats& Instance();

    int32_t morale = 50;      // 0..100 (101 for a moment during healing)
    int32_t notesHit = 0;     // first hits only
    int32_t notesMissed = 0;  // notes that passed unplayed: hit + missed is the chart's notes
    int32_t score = 0;
    int32_t multiplier = 1;   // 1..4
    int32_t streak = 0;       // 0..10; hits towards the next multiplier step, 0 at multiplier 4
    int32_t partyLife = 100;  // may fall below 0
    float partyMaxLife = 0.0f;
    float partyHalfLife = 0.0f;
    float partyQuarterLife = 0.0f; // the low-health threshold
    int32_t enemyLife = 0;
    int32_t enemyMaxLife = 0;
    float mana = 0.0f;        // 0..100
    float noteValue = 0.0f;   // 500 / note count of the song
    // The detailed figures of the result pages; the note track tells them which notes.
    SongResults results;

    // Start of a new game or song: score, multiplier, streak, counts, morale, party life,
    // mana and the run's detailed figures go back to their start values; maximum lives, enemy
    // life, noteValue and the chart's side of the detailed figures stay.
    void Reset();
    // First hit of a note. Mana is not gained while a spell is active.
    void NoteHit(bool spellActive);
    // A strum with no note in the hit window: it breaks the streak, it misses no note.
    void StrumMiss();
    // A note passed the strike line unplayed.
    void NotePassed();
    // Holding a hold tail earns the multiplier 60 times a second held.
    void HoldFor(double seconds);

    void SetPartyMaxLife(int32_t value);
    void SetEnemyLife(int32_t value);   // never below 0
    void SetEnemyMaxLife(int32_t value);
    void SetNoteCount(float count);     // a count of 0 gives a note value of 0

    // Bonuses of the result screen: up to 25000 each for party life kept and enemy life
    // taken. A maximum life of 0 gives a bonus of 0.
    int32_t PartyLifeBonus() const;
    int32_t EnemyLifeBonus() const;
    int32_t TotalScore() const;

private:
    double holdPoints = 0.0; // earned by holding, not yet whole points
};

// Notes hit of all the chart's notes in per cent.
double RunAccuracy(const CPlayerStats& stats);
