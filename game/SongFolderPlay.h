#pragma once
// A song folder made ready to play: the notes of its guitar chart at the chosen difficulty in
// the note track's units, the stems the music is mixed from, and the quest level whose scene
// and enemy it is played beside.
#include "media/SoundManager.h"
#include "rhythm/NoteTrack.h"
#include "rhythm/SongChart.h"
#include "rhythm/SongResults.h"
#include "songs/SongFolder.h"

#include <optional>

class CPlayerStats;
#include <string>
#include <vector>

struct SongFolderPlay {
    songs::SongFolder folder;
    songs::Difficulty difficulty = songs::Difficulty::Medium;
    songs::Instrument instrument = songs::Instrument::Guitar;
    std::vector<ImportedNote> notes;
    MusicStems music; // every stem of the folder; a miss dims the instrument's own stem
    std::string levelName; // "Tavern", "Forest" or "Volcano"
    double lengthSeconds = 0.0; // of the chart played, from its first tick to its last note's end
    std::vector<SongSection> sections; // for the result pages
};

// "easy", "medium", "hard", "expert"; nothing for another word.
std::optional<songs::Difficulty> DifficultyNamed(const std::string& name);

// Reads the folder and picks the track: the guitar's, else the first other five-fret
// instrument that has notes at that difficulty. Nothing, with "FILE: reason" in message, when
// the folder cannot be played.
std::optional<SongFolderPlay> PrepareSongFolder(const std::string& folder, songs::Difficulty difficulty,
                                                std::string& message);

// The folder's stems, all played; the one a miss dims is the stem of the instrument played
// (guitar for the guitar and co-op tracks, rhythm, bass, keys), when the folder has it.
MusicStems MusicOfSongFolder(const std::vector<songs::SongStem>& stems, songs::Instrument instrument);

// song.ini bardwyn_level (Tavern, Forest or Volcano, in any case), else one of the three by a
// stable hash of the folder's name.
std::string LevelOfSongFolder(const songs::SongFolder& folder);

// A level's battle is made for the length of its own song; a song folder's battle keeps its
// balance with both sides' lives scaled by the folder's song length over the level's (within
// bounds that keep a very short or very long song a fight). 1 when either length is unknown.
double BattleLifeScale(double songSeconds, double levelSongSeconds);
// Seconds from the start of the music to the end of the last note of one of the game's charts.
double OwnChartSeconds(const std::vector<ChartNote>& notes);
// Scales the party's and the enemy's life and maximum life (at least 1 each).
void ScaleBattleLives(CPlayerStats& stats, double scale);

// The chart's sections for the result pages: its section events, else sections of eight bars
// from its time signatures, until endSeconds.
std::vector<SongSection> FolderSections(const songs::ChartSong& chart, double endSeconds);

// The notes of a track as the note track takes them: times in ms, sustains in 1/100 s; an
// open note that shares its tick with fret notes gives way to them.
std::vector<ImportedNote> ImportedNotes(const std::vector<songs::PlayNote>& notes);
