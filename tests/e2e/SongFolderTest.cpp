// A song folder played from --song: a generated folder (chart and stems) won whole by the
// autoplayer, and a folder that cannot be played leaving the game in its menus.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "rhythm/PlayerStats.h"
#include "songs/SongWriters.h"
#include "ui/MenuPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool Playing() { return TheGame().state == kStatePlaying; }

// A folder of its own under the temporary folder, removed at the end.
struct SongDir {
    explicit SongDir(const std::string& name)
        : path(fs::temp_directory_path() / ("bardwyn-e2e-" + std::to_string(::getpid()) + "-" + name))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~SongDir() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& bytes) const { songtest::WriteFile((path / name).string(), bytes); }
    fs::path path;
};

std::string Wav(double seconds, double frequency)
{
    const auto bytes = fixtures::SineWav(seconds, frequency, 0.2);
    return std::string(bytes.begin(), bytes.end());
}

// The points of every gem hit in a row, 50 each at the multiplier of its streak: x1 up to the
// eleventh hit, a step more every ten hits after, up to x4.
int32_t MaximumNotePoints(int gems)
{
    int32_t points = 0;
    for (int hit = 1; hit <= gems; ++hit)
        points += 50 * std::min(4, 1 + std::max(0, (hit - 2) / 10));
    return points;
}

// The song of every note kind three times over, its sustains left out: a chart whose
// maximum is its note points alone (a hold's points depend on when it is struck and let go).
songtest::Song EveryKindThriceWithoutSustains()
{
    const songtest::Song once = songtest::EveryNoteKindSong();
    constexpr uint32_t kLength = 4608;
    songtest::Song song = once;
    song.events.clear();
    for (songtest::DifficultyTrack& track : song.guitar) {
        track.gems.clear();
        track.modifiers.clear();
    }
    for (int d = 0; d < songs::kDifficultyCount; ++d) {
        for (uint32_t repeat = 0; repeat < 3; ++repeat) {
            for (songtest::Gem gem : once.guitar[d].gems) {
                gem.tick += repeat * kLength;
                gem.length = 0;
                song.guitar[d].gems.push_back(gem);
            }
            for (songtest::Modifier modifier : once.guitar[d].modifiers) {
                modifier.tick += repeat * kLength;
                song.guitar[d].modifiers.push_back(modifier);
            }
        }
    }
    return song;
}

// Plays a song from a generated folder (its chart in one format, its stems) through --song
// with the autoplayer, to the victory page, every gem hit; the score of the notes and holds.
int32_t PlayToVictory(const songtest::Song& song, int gems, const char* difficulty, bool midi)
{
    SongDir dir(difficulty);
    dir.Write("song.ini", "[song]\nname = Every Kind\nartist = Tests\nbardwyn_level = forest\n");
    dir.Write("song.wav", Wav(40.0, 330.0));
    dir.Write("guitar.wav", Wav(40.0, 440.0));
    if (midi)
        dir.Write("notes.mid", songtest::MidiBytes(song));
    else
        dir.Write("notes.chart", songtest::ChartText(song));

    AppOptions options = GameSession::WindowedOptions();
    options.autoplay = true;
    options.songFolder = dir.path.string();
    options.difficulty = difficulty;
    GameSession session(options);
    EXPECT_TRUE(session.Opened());
    if (!TheGame().PlayingSongFolder()) {
        ADD_FAILURE() << (session.Messages().empty() ? "not playing" : session.Messages()[0]);
        return -1;
    }
    EXPECT_EQ(TheGame().PlayingSongFolder()->levelName, "Forest");
    EXPECT_STREQ(TheGame().levelName, "Forest");
    EXPECT_TRUE(TheGame().noteTrack.LaneTailsApart());
    EXPECT_EQ(TheGame().noteTrack.TotalNotes(), gems);
    EXPECT_TRUE(session.RunUntil(Playing, 5.0)) << steps::Where();
    EXPECT_TRUE(steps::PlayToResult(session, 12, 120.0));
    const CPlayerStats& stats = CPlayerStats::Instance();
    EXPECT_EQ(stats.notesHit, gems); // every gem of every chord, the open notes and the taps
    EXPECT_EQ(stats.notesMissed, 0);
    EXPECT_TRUE(session.Messages().empty());
    return stats.score;
}

TEST(SongFolderPlay, ChartOnExpertWonWholeByTheAutoplayer)
{
    EXPECT_GT(PlayToVictory(songtest::EveryNoteKindSong(), 15, "expert", false), MaximumNotePoints(15)) << "with hold points";
}
TEST(SongFolderPlay, MidiOnEasyWonWholeByTheAutoplayer)
{
    EXPECT_GT(PlayToVictory(songtest::EveryNoteKindSong(), 15, "easy", true), MaximumNotePoints(15)) << "with hold points";
}
TEST(SongFolderPlay, ChartWithoutSustainsScoresItsMaximumOnHard)
{
    EXPECT_EQ(PlayToVictory(EveryKindThriceWithoutSustains(), 45, "hard", false), MaximumNotePoints(45));
}
TEST(SongFolderPlay, MidiWithoutSustainsScoresItsMaximumOnMedium)
{
    EXPECT_EQ(PlayToVictory(EveryKindThriceWithoutSustains(), 45, "medium", true), MaximumNotePoints(45));
}

// Pause, Restart Song and World Map from the pause menu (Resume, Restart Song, World Map).
void ChoosePauseItem(GameSession& session, int item)
{
    session.Tap(DIK_ESCAPE);
    ASSERT_TRUE(TheGame().noteTrack.IsPaused());
    for (int i = 0; i < item; ++i)
        session.Tap(DIK_DOWN);
    session.Tap(DIK_A);
}

// Every stem of a folder is heard together, the preview and the single drums and vocals (there
// are numbered ones) are not; a note passing unplayed halves the guitar stem alone. Each stem
// is one constant level, so the mixed output tells which stems play and how loud.
TEST(SongFolderPlay, EveryStemButThePreviewIsMixedAndAMissDimsTheGuitarStem)
{
    SongDir dir("stems");
    dir.Write("notes.chart", songtest::ChartText(songtest::EveryNoteKindSong()));
    constexpr double kStemLevel = 0.02;
    const char* played[] = {"song", "guitar", "rhythm", "bass", "keys", "drums_1", "drums_2",
                            "drums_3", "drums_4", "vocals_1", "vocals_2", "crowd"};
    const auto level = [](double value) {
        const auto bytes = fixtures::PcmWav(std::vector<int16_t>(44100 * 20, int16_t(value * 32768.0)), 44100);
        return std::string(bytes.begin(), bytes.end());
    };
    for (const char* stem : played)
        dir.Write(std::string(stem) + ".wav", level(kStemLevel));
    for (const char* unplayed : {"preview", "drums", "vocals"})
        dir.Write(std::string(unplayed) + ".wav", level(0.3));
    AppOptions options = GameSession::WindowedOptions();
    options.songFolder = dir.path.string();
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(session.RunUntil([] { return Playing() && TheGame().noteTrack.Clock() > 4.0f; }, 10.0));
    platform::AudioCapture capture;
    platform::CaptureMusicOutput(&capture);
    const auto heard = [&] {
        capture.samples.clear();
        session.Frame();
        return capture.samples.empty() ? -1.0 : double(capture.samples.back());
    };
    const double volume = CSoundManager::Instance().GetMusicVolume();
    EXPECT_NEAR(heard(), volume * 12 * kStemLevel, 1e-3);
    const bool missed = session.RunUntil([] { return CPlayerStats::Instance().notesMissed > 0; }, 20.0);
    EXPECT_TRUE(missed);
    EXPECT_NEAR(heard(), volume * 11.5 * kStemLevel, 1e-3) << "the guitar stem at half its level";
    EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), volume) << "the rest of the music as loud as before";
    platform::CaptureMusicOutput(nullptr);
}

TEST(SongFolderPlay, RestartPlaysTheFolderAgainAndTheWorldMapGoesBackToTheGamesSongs)
{
    SongDir dir("pause");
    dir.Write("notes.chart", songtest::ChartText(songtest::EveryNoteKindSong()));
    dir.Write("song.wav", Wav(17.0, 330.0));
    AppOptions options = GameSession::WindowedOptions();
    options.songFolder = dir.path.string();
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(session.RunUntil([] { return Playing() && TheGame().noteTrack.Clock() > 3.0f; }, 10.0));

    ChoosePauseItem(session, 1);
    EXPECT_TRUE(Playing());
    EXPECT_LT(TheGame().noteTrack.Clock(), 1.0f);
    EXPECT_NE(TheGame().PlayingSongFolder(), nullptr);
    EXPECT_EQ(TheGame().noteTrack.TotalNotes(), 15);
    EXPECT_TRUE(TheGame().noteTrack.LaneTailsApart());
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.Clock() > 2.0f; }, 10.0));

    ChoosePauseItem(session, 2);
    ASSERT_EQ(TheGame().state, kStateWorldMap) << steps::Where();
    EXPECT_EQ(TheGame().PlayingSongFolder(), nullptr);
    // A level of the map plays its own chart again.
    session.Tap(DIK_A);
    ASSERT_TRUE(steps::ConfirmLoadingPage(session));
    EXPECT_FALSE(TheGame().noteTrack.LaneTailsApart());
    EXPECT_NE(TheGame().noteTrack.TotalNotes(), 15);
}

TEST(SongFolderPlay, AnUnplayableFolderGivesOneMessageAndTheMenus)
{
    SongDir dir("broken");
    dir.Write("notes.mid", std::string("MThd\x00\x00\x00\x06\x00\x01", 10));
    dir.Write("song.wav", Wav(1.0, 330.0));
    AppOptions options = GameSession::WindowedOptions();
    options.songFolder = dir.path.string();
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    for (int frame = 0; frame < 10; ++frame)
        session.Frame();
    ASSERT_EQ(session.Messages().size(), 1u);
    EXPECT_NE(session.Messages()[0].find("notes.mid: "), std::string::npos) << session.Messages()[0];
    EXPECT_NE(session.Messages()[0].find("cut short"), std::string::npos) << session.Messages()[0];
    EXPECT_EQ(TheGame().state, kStateMenu);
    EXPECT_EQ(TheGame().PlayingSongFolder(), nullptr);
    EXPECT_EQ(TheGame().noteTrack.TotalNotes(), 0);
}

} // namespace
