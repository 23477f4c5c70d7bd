/*
 * Keeps the score, multiplier, morale and mana of a run up to date and works out the end bonuses.
 * Hits pay by the current multiplier, while a missed strum or a passed note lowers morale and puts
 * the multiplier back to 1. Held time is paid through a running fraction, so small slices lose
 * nothing. The bonuses are computed on request from the current lives and never enter score
 * itself.
 */
#include "rhythm/PlayerStats.h"

#include <cmath>

namespace {

constexpr int32_t kMaxMorale = 100;
constexpr float kMaxMana = 100.0f;
constexpr int32_t kMaxMultiplier = 4;
constexpr int32_t kHitsPerMultiplierStep = 10;
constexpr int32_t kPointsPerHit = 50;
constexpr float kLifeBonus = 25000.0f;
constexpr double kHoldTicksPerSecond = 60.0; // a hold scores as it did a frame at a time at 60 fps

// life / maxLife, never below 0; 0 when there is no maximum to divide by.
float LifeRatio(float life, float maxLife)
{
    if (maxLife == 0.0f)
        return 0.0f;
    const float ratio = life / maxLife;
    return ratio < 0.0f ? 0.0f : ratio;
}

} // namespace

CPlayerStats& CPlayerStats::Instance()
{
    static CPlayerStats stats;
    return stats;
}

void CPlayerStats::Reset()
{
    score = 0;
    multiplier = 1;
    streak = 0;
    notesHit = 0;
    notesMissed = 0;
    morale = 50;
    partyLife = 100;
    mana = 0.0f;
    // A fraction left from the last run would otherwise be paid out in this one.
    holdPoints = 0.0;
    results.StartRun();
}

void CPlayerStats::NoteHit(bool spellActive)
{
    if (morale < kMaxMorale)
        ++morale;
    // The step above stops at 100 by itself; this brings back a value set higher elsewhere.
    if (morale > kMaxMorale)
        morale = kMaxMorale;
    ++notesHit;
    if (!spellActive) {
        mana += 1.0f;
        if (mana > kMaxMana)
            mana = kMaxMana;
    }
    // Paid before the multiplier steps up, so the hit that raises it still earns the old rate.
    score += multiplier * kPointsPerHit;
    if (multiplier < kMaxMultiplier)
        ++streak;
    // From a fresh start hit 11 brings the streak to 11: multiplier 2, streak 1. Hits 21 and 31
    // give 3 and 4. At 4 the streak stays 0, so this cannot match again.
    if (streak == kHitsPerMultiplierStep + 1) {
        ++multiplier;
        streak = multiplier == kMaxMultiplier ? 0 : 1;
    }
}

void CPlayerStats::StrumMiss()
{
    if (morale > 0)
        morale -= 1;
    if (morale < 0)
        morale = 0;
    multiplier = 1;
    streak = 0;
    results.StreakBroken();
}

void CPlayerStats::NotePassed()
{
    if (morale > 0)
        morale -= 2;
    // The step of 2 can take a morale of 1 to -1.
    if (morale < 0)
        morale = 0;
    ++notesMissed;
    multiplier = 1;
    streak = 0;
}

void CPlayerStats::HoldFor(double seconds)
{
    results.Held(seconds);
    // One second at multiplier 2 earns 120 points. JudgeInOrder scores the time before an event
    // first, so a miss does not lower what was already held.
    holdPoints += seconds * kHoldTicksPerSecond * multiplier;
    // A whole point cut into many small pieces of time still adds up to a whole point.
    const double whole = std::floor(holdPoints + 1e-6);
    score += static_cast<int32_t>(whole);
    // When the small allowance rounded up, this leaves a tiny negative rest, so the point is not
    // paid twice.
    holdPoints -= whole;
}

void CPlayerStats::SetPartyMaxLife(int32_t value)
{
    partyMaxLife = static_cast<float>(value);
    partyHalfLife = partyMaxLife * 0.5f;
    partyQuarterLife = partyMaxLife * 0.25f;
}

void CPlayerStats::SetEnemyLife(int32_t value) { enemyLife = value >= 0 ? value : 0; }

void CPlayerStats::SetEnemyMaxLife(int32_t value) { enemyMaxLife = value; }

void CPlayerStats::SetNoteCount(float count) { noteValue = count == 0.0f ? 0.0f : 500.0f / count; }

int32_t CPlayerStats::PartyLifeBonus() const
{
    return static_cast<int32_t>(LifeRatio(static_cast<float>(partyLife), partyMaxLife) * kLifeBonus);
}

int32_t CPlayerStats::EnemyLifeBonus() const
{
    // LifeRatio gives 0 for a missing maximum, which the subtraction below would turn into the
    // full bonus.
    if (enemyMaxLife == 0)
        return 0;
    const float ratio = LifeRatio(static_cast<float>(enemyLife), static_cast<float>(enemyMaxLife));
    return static_cast<int32_t>((1.0f - ratio) * kLifeBonus);
}

int32_t CPlayerStats::TotalScore() const
{
    return score + PartyLifeBonus() + EnemyLifeBonus() + notesHit;
}

double RunAccuracy(const CPlayerStats& stats)
{
    return SongResults::AccuracyPercent(stats.notesHit, stats.results.Notes());
}
