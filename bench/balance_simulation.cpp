// Balance of the quest's battles. A simulated player hits a share of the notes of the real
// medium charts; each hit and each unplayed note goes through the real performance figures
// (CPlayerStats), and the fight runs on the real battle rules (CBattleRules) with the shipped
// battle files, frame by frame at 60 frames a second, until the song is won (1.5 s after its
// last note, the party alive) or lost (party life at 0 or below). The player casts no spell.
//
// The easy and hard charts, which share the battle files, are summed up at the end, and last
// song folders of one to ten minutes beside each battle, with the lives scaled as the game does.
//
// Usage: bench_balance_simulation [DATA_DIR]   (default "data": run it from the build folder)
#include "battle/BattleEffects.h"
#include "game/SongFolderPlay.h"
#include "battle/BattleRules.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SongChart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// On the song clock: the music starts at 3.4 s, a note reaches the strike line 1.917 s after
// it enters the board at its chart time + 1.5 s, and leaves it unplayed 2.167 s after entering.
constexpr double kStrikeDelay = 1.5 + 5.75 / 3.0;
constexpr double kPassDelay = 1.5 + 6.5 / 3.0;
constexpr double kVictoryDelay = 1.5; // the enemy falls this long after the board has emptied
constexpr int kTrials = 400;

struct QuestLevel {
    const char* name; // the level name the battle rules know, and its charts' prefix
    const char* battleFile;
};

const QuestLevel kLevels[] = {
    {"Tavern", "Scripts/Level1.bwsf"},
    {"Forest", "Scripts/Level2.bwsf"},
    {"Volcano", "Scripts/Level3.bwsf"},
};

std::string ChartPath(const std::string& dataDir, const QuestLevel& level, const char* difficulty)
{
    return dataDir + "/Assets/Songs/" + level.name + "_" + difficulty + ".kzb";
}

// The notes of one chart time: struck with one strum, or passing unplayed together.
struct Chord {
    double strikeTime = 0; // song clock, seconds
    double passTime = 0;
    double holdSeconds = 0;
    int notes = 0;
};

std::vector<Chord> ChordsOf(const std::vector<ChartNote>& notes)
{
    std::map<float, Chord> byTime;
    for (const ChartNote& note : notes) {
        Chord& chord = byTime[note.timeMs];
        chord.strikeTime = note.timeMs * 0.001 + kStrikeDelay;
        chord.passTime = note.timeMs * 0.001 + kPassDelay;
        chord.holdSeconds = std::max(chord.holdSeconds, note.lengthCs * 0.01);
        ++chord.notes;
    }
    std::vector<Chord> chords;
    for (const auto& [time, chord] : byTime)
        chords.push_back(chord);
    return chords;
}

std::vector<Chord> ReadChords(const std::string& path)
{
    std::vector<ChartNote> notes;
    if (!ReadSongChart(path, notes))
        return {};
    return ChordsOf(notes);
}

// A song folder's chart of the given length: a note every half beat at 120 bpm, every fifth a
// two-note chord and every ninth a sustain, through the note rules as the game loads it.
std::vector<ChartNote> SongFolderNotes(double seconds)
{
    songs::ChartSong song;
    songs::ChartTrackBuilder builder;
    const uint32_t end = uint32_t(seconds * 2.0 * song.resolution);
    for (uint32_t tick = 2 * song.resolution, i = 0; tick < end; tick += song.resolution / 2, ++i) {
        builder.AddGem(tick, int(i % 4), i % 9 == 0 ? song.resolution : 0);
        if (i % 5 == 0)
            builder.AddGem(tick, int(i % 4) + 1, 0);
    }
    song.Track(songs::Instrument::Guitar, songs::Difficulty::Medium) = builder.Finish();
    std::vector<ChartNote> notes;
    for (const ImportedNote& note : ImportedNotes(songs::ApplyNoteRules(
             song, song.Track(songs::Instrument::Guitar, songs::Difficulty::Medium), {})))
        notes.push_back({note.lane, note.timeMs, note.lengthCs, uint8_t(note.hammerOn)});
    return notes;
}

class SilentEffects final : public CBattleEffects {
public:
    void PlayClip(BattleCharacter, BattleAction) override {}
    void PlaySound(int) override {}
};

struct Outcome {
    bool won = false;
    int partyLife = 0;
    int enemyLife = 0;
    double enemyFelledAt = -1; // song clock when the enemy's life first reached 0; -1 never
};

enum class MissKind { Unplayed, WithStrayStrum };

// One playthrough; `seed` drives both the player's misses and the battle's draws.
// lifeScale: a song folder's scaling of both sides' lives (1 for the level's own songs).
Outcome Play(const std::string& dataDir, const QuestLevel& level, const std::vector<Chord>& chords, double share,
             MissKind misses, unsigned seed, double lifeScale)
{
    CPlayerStats& stats = CPlayerStats::Instance();
    CBattleRules& rules = CBattleRules::Instance();
    stats.Reset();
    rules.Reset();
    rules.Load(dataDir + "/" + level.battleFile, level.name);
    if (lifeScale != 1.0)
        ScaleBattleLives(stats, lifeScale);
    std::srand(seed);
    std::mt19937 player(seed);
    std::bernoulli_distribution hits(share);
    std::vector<bool> hit(chords.size());
    double boardEmpty = 0;
    for (size_t i = 0; i < chords.size(); ++i) {
        hit[i] = hits(player);
        boardEmpty = std::max(boardEmpty, (hit[i] ? chords[i].strikeTime : chords[i].passTime) + chords[i].holdSeconds);
    }
    size_t nextStrike = 0, nextPass = 0;
    double felledAt = -1;
    for (double clock = 0;; clock += kFrameSeconds) {
        if (felledAt < 0 && stats.enemyLife <= 0)
            felledAt = clock;
        // the note track's update: unplayed notes leaving the board count once per frame
        bool passed = false;
        for (; nextPass < chords.size() && chords[nextPass].passTime <= clock; ++nextPass)
            passed = passed || !hit[nextPass];
        if (passed)
            stats.NotePassed();
        if (clock >= boardEmpty + kVictoryDelay) {
            rules.EnemyDies();
            return {true, stats.partyLife, stats.enemyLife, felledAt};
        }
        if (rules.IsActive())
            rules.Update(kFrameSeconds);
        if (stats.partyLife <= 0)
            return {false, stats.partyLife, stats.enemyLife, felledAt};
        // judging after the frame: strums at the strike line
        for (; nextStrike < chords.size() && chords[nextStrike].strikeTime <= clock; ++nextStrike) {
            if (hit[nextStrike])
                for (int n = 0; n < chords[nextStrike].notes; ++n)
                    stats.NoteHit(false);
            else if (misses == MissKind::WithStrayStrum)
                stats.StrumMiss();
        }
    }
}

struct Summary {
    double winShare = 0;
    double partyLeft = 0; // mean over the wins, share of the maximum
    double enemyLeft = 0; // mean over the losses, share of the maximum
};

Summary Summarise(const std::string& dataDir, const QuestLevel& level, const std::vector<Chord>& chords, double share,
                  MissKind misses, double lifeScale = 1.0)
{
    int wins = 0;
    double partyLeft = 0, enemyLeft = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const Outcome outcome = Play(dataDir, level, chords, share, misses, 1000u + trial, lifeScale);
        if (outcome.won) {
            ++wins;
            partyLeft += outcome.partyLife / CPlayerStats::Instance().partyMaxLife;
        } else
            enemyLeft += static_cast<double>(outcome.enemyLife) / CPlayerStats::Instance().enemyMaxLife;
    }
    const int losses = kTrials - wins;
    return {static_cast<double>(wins) / kTrials, wins ? partyLeft / wins : 0.0, losses ? enemyLeft / losses : 0.0};
}

// The smallest share of notes (to a hundredth) at which at least half the playthroughs win.
double WinningThreshold(const std::string& dataDir, const QuestLevel& level, const std::vector<Chord>& chords)
{
    int low = 0, high = 100;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (Summarise(dataDir, level, chords, middle / 100.0, MissKind::Unplayed).winShare >= 0.5)
            high = middle;
        else
            low = middle + 1;
    }
    return low / 100.0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dataDir = argc > 1 ? argv[1] : "data";
    SilentEffects silent;
    CBattleRules::Instance().SetEffects(&silent);
    const double shares[] = {0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};

    std::printf("Quest battles on the medium charts, %d playthroughs a cell, no spells cast.\n", kTrials);
    std::printf("wins: share of playthroughs won; party: party life left after a win; enemy: enemy life\n");
    std::printf("left after a loss (both of the maximum). Misses pass unplayed; in the last column each\n");
    std::printf("miss is also a stray strum.\n\n");
    for (const QuestLevel& level : kLevels) {
        const std::vector<Chord> chords = ReadChords(ChartPath(dataDir, level, "Medium"));
        if (chords.empty()) {
            std::fprintf(stderr, "cannot read %s\n", ChartPath(dataDir, level, "Medium").c_str());
            return 1;
        }
        int notes = 0;
        for (const Chord& chord : chords)
            notes += chord.notes;
        Summarise(dataDir, level, chords, 1.0, MissKind::Unplayed); // loads the battle file for the figures below
        const CPlayerStats& stats = CPlayerStats::Instance();
        std::printf("%-8s %4d notes, %5.1f s; party life %.0f, enemy life %d\n", level.name, notes,
                    chords.back().passTime, stats.partyMaxLife, stats.enemyMaxLife);
        std::printf("  hit   wins  party  enemy   wins with stray strums\n");
        for (double share : shares) {
            const Summary plain = Summarise(dataDir, level, chords, share, MissKind::Unplayed);
            const Summary strays = Summarise(dataDir, level, chords, share, MissKind::WithStrayStrum);
            std::printf("  %3.0f%%  %4.0f%%  %4.0f%%  %4.0f%%   %4.0f%%\n", share * 100, plain.winShare * 100,
                        plain.partyLeft * 100, plain.enemyLeft * 100, strays.winShare * 100);
        }
        std::printf("  half the playthroughs are won from %.0f%% of the notes hit\n",
                    WinningThreshold(dataDir, level, chords) * 100);
        // Perfect play should fell the enemy late in the song, in its last fifth.
        double felled = 0;
        int felledCount = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const Outcome outcome = Play(dataDir, level, chords, 1.0, MissKind::Unplayed, 1000u + trial, 1.0);
            if (outcome.enemyFelledAt >= 0) {
                felled += outcome.enemyFelledAt;
                ++felledCount;
            }
        }
        if (felledCount > 0)
            std::printf("  all notes hit: the enemy falls at %.1f s of %.1f s (%.0f%% in) in %d of %d playthroughs\n\n",
                        felled / felledCount, chords.back().passTime, 100.0 * felled / felledCount / chords.back().passTime,
                        felledCount, kTrials);
        else
            std::printf("  all notes hit: the enemy outlives the song\n\n");
    }

    std::printf("The same battles on the other charts (wins at 50%% and 90%% of the notes hit):\n");
    for (const char* difficulty : {"Easy", "Hard"})
        for (const QuestLevel& level : kLevels) {
            const std::vector<Chord> chords = ReadChords(ChartPath(dataDir, level, difficulty));
            if (chords.empty())
                continue;
            std::printf("  %-7s %-4s  50%%: %3.0f%%  90%%: %3.0f%%  half won from %.0f%%\n", level.name, difficulty,
                        Summarise(dataDir, level, chords, 0.5, MissKind::Unplayed).winShare * 100,
                        Summarise(dataDir, level, chords, 0.9, MissKind::Unplayed).winShare * 100,
                        WinningThreshold(dataDir, level, chords) * 100);
        }

    std::printf("\nSong folders beside each level's battle, lives scaled by the song's length over the\n");
    std::printf("level's medium song, a note every half beat at 120 bpm (wins at 50%% and 90%% hit):\n");
    for (const QuestLevel& level : kLevels) {
        const double levelSeconds = OwnChartSeconds([&] {
            std::vector<ChartNote> notes;
            ReadSongChart(ChartPath(dataDir, level, "Medium"), notes);
            return notes;
        }());
        for (const double minutes : {1.0, 3.0, 6.0, 10.0}) {
            const std::vector<ChartNote> notes = SongFolderNotes(minutes * 60.0);
            const std::vector<Chord> chords = ChordsOf(notes);
            const double scale = BattleLifeScale(OwnChartSeconds(notes), levelSeconds);
            std::printf("  %-7s %4.0f min, %4zu notes, lives x%.2f  50%%: %3.0f%%  90%%: %3.0f%%\n", level.name, minutes,
                        notes.size(), scale, Summarise(dataDir, level, chords, 0.5, MissKind::Unplayed, scale).winShare * 100,
                        Summarise(dataDir, level, chords, 0.9, MissKind::Unplayed, scale).winShare * 100);
        }
    }
    return 0;
}
