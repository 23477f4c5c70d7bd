// "Your songs" driven by key events: from the free-play list into the browser over a generated
// library, the folder it skipped, sort and typed search, the preview heard (the music the mixer
// hands the device), a song chosen and won, its initials, and its best score on its row afterwards.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "library/LibraryPaths.h"
#include "library/SongScores.h"
#include "media/Font.h"
#include "quest/WorldMap.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "rhythm/PlayerStats.h"
#include "songs/SongWriters.h"
#include "ui/PrintedTextCheck.h"
#include "ui/MenuPages.h"
#include "ui/SongBrowserPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The tone in each generated song.wav and the one ToneHeard is asked to find, so the two stay in
// step.
constexpr double kPreviewHz = 660.0;

bool InBrowser() { return TheGame().state == kStateSongBrowser; }

// Songs differ only in folder, title and artist: chart and tone are the same for each. The preview
// is set to start 2000 ms in.
void WriteSong(const fs::path& folder, const std::string& name, const std::string& artist)
{
    fs::create_directories(folder);
    songtest::WriteFile((folder / "song.ini").string(), "[song]\nname = " + name + "\nartist = " + artist +
                                                            "\npreview_start_time = 2000\nbardwyn_level = tavern\n");
    songtest::WriteFile((folder / "notes.chart").string(), songtest::ChartText(songtest::EveryNoteKindSong()));
    const auto wav = fixtures::SineWav(17.0, kPreviewHz, 0.4);
    songtest::WriteFile((folder / "song.wav").string(), std::string(wav.begin(), wav.end()));
}

// Whether the left channel of the music handed to the device holds a stretch of the tone at a
// level well above silence.
bool ToneHeard(const platform::AudioCapture& capture, double frequency)
{
    // A tone counts only if a whole window of 2048 frames holds it; a capture shorter than that
    // gives false.
    constexpr size_t kFrames = 2048;
    const std::vector<float>& samples = capture.samples;
    // The samples are interleaved stereo, so frame n's left sample is at index 2n, and the bound
    // is doubled to match. Windows do not overlap, and a partial one at the end is left out.
    for (size_t start = 0; (start + kFrames) * 2 <= samples.size(); start += kFrames) {
        double sum = 0;
        int crossings = 0;
        for (size_t i = 0; i < kFrames; ++i) {
            const float v = samples[(start + i) * 2];
            sum += double(v) * v;
            // Zero counts as positive here. The first frame of a window has no predecessor in it,
            // hence i > 0.
            if (i > 0 && (samples[(start + i - 1) * 2] < 0) != (v < 0))
                ++crossings;
        }
        // A sine crosses zero twice a cycle. At 44100 Hz a window lasts 46.4 ms, so 660 Hz gives
        // about 61 crossings: 61 / 2 * 44100 / 2048 = 657 Hz, well inside the 5 % (33 Hz) allowed.
        const double hz = crossings / 2.0 * platform::AudioSampleRate() / kFrames;
        // Level and pitch must both hold in the same window.
        if (std::sqrt(sum / kFrames) > 0.1 && std::fabs(hz - frequency) < 0.05 * frequency)
            return true;
    }
    return false;
}

void Type(GameSession& session, const std::vector<DikCode>& keys)
{
    for (const DikCode key : keys)
        session.Tap(key);
}

TEST(SongBrowser, SearchSortPreviewPlayAndTheScoreOnItsRow)
{
    // The process id keeps runs at the same time out of each other's folders; what an earlier
    // process with this id left is removed first.
    const fs::path library = fs::temp_directory_path() / ("bardwyn-e2e-library-" + std::to_string(::getpid()));
    fs::remove_all(library);
    // Title order (Alpha, Beta, Gamma) is the reverse of artist order (Abba, Émile, Zed Band), so
    // a change of sort shows. The folders also lie at different depths.
    WriteSong(library / "Zed Band" / "Alpha", "Alpha", "Zed Band");
    WriteSong(library / "Emile" / "Live" / "Beta", "Beta", "Émile");
    WriteSong(library / "Abba" / "Gamma", "Gamma", "Abba");
    WriteSong(library / "Broken", "Broken", "Nobody");
    // Only the chart is overwritten; song.ini and song.wav stay valid, so the chart alone can be
    // the reason for the skip.
    songtest::WriteFile((library / "Broken" / "notes.chart").string(), "not a chart");

    AppOptions options = GameSession::WindowedOptions();
    options.libraryFolders = {library.string()};
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToYourSongs(session));

    CSongBrowserPage& page = CSongBrowserPage::Instance();
    ASSERT_TRUE(session.RunUntil([&] { return !page.Library().Progress().running && page.List().ShownSongs() == 3; }, 20.0));
    ASSERT_EQ(page.Skipped().size(), 1u);
    EXPECT_EQ(page.Skipped()[0].path, (library / "Broken").string());
    EXPECT_EQ(page.Skipped()[0].reason, "notes.chart: no [Song] section: not a .chart file");
    session.Tap(DIK_BACK);
    EXPECT_TRUE(page.ShowingSkipped());
    session.Tap(DIK_BACK);
    EXPECT_FALSE(page.ShowingSkipped());
    auto selected = [&] { return page.List().SelectedSong() ? page.List().SelectedSong()->summary.name : "(none)"; };
    EXPECT_EQ(selected(), "Alpha");
    session.Tap(DIK_D); // yellow: the next sort, by artist
    EXPECT_EQ(page.List().Sort(), library::SortField::Artist);
    ASSERT_TRUE(session.RunUntil([&] { return page.List().Settled(); }, 2.0)) << "the sort is done on a worker thread";
    EXPECT_EQ(page.List().ShownSort(), library::SortField::Artist);
    EXPECT_EQ(selected(), "Alpha") << "the selection stays on its song";
    session.Tap(DIK_UP);
    EXPECT_EQ(selected(), "Beta") << "Émile between Abba and Zed";
    session.Tap(DIK_UP);
    EXPECT_EQ(selected(), "Gamma") << "Abba first";

    session.Tap(DIK_TAB);
    ASSERT_TRUE(page.Typing());
    // No title contains "emi"; the song left is the one by Émile, found without its accent or
    // capital.
    Type(session, {DIK_E, DIK_M, DIK_I});
    EXPECT_EQ(page.List().Query(), "emi");
    ASSERT_TRUE(session.RunUntil([&] { return page.List().Settled(); }, 2.0));
    EXPECT_EQ(page.List().ShownSongs(), 1) << "narrowed as it is typed";
    EXPECT_EQ(selected(), "Beta");
    session.Tap(DIK_RETURN);
    EXPECT_FALSE(page.Typing());

    platform::AudioCapture heard;
    platform::CaptureMusicOutput(&heard);
    ASSERT_TRUE(session.RunUntil([&] { return page.PreviewPlaying(); }, 2.0)) << "the preview starts once the selection rests";
    // The condition never holds, so this simply runs 1.5 s of frames while the capture fills.
    session.RunUntil([] { return false; }, 1.5);
    // Ends the capture before its samples are read.
    platform::CaptureMusicOutput(nullptr);
    EXPECT_TRUE(ToneHeard(heard, kPreviewHz));

    session.Tap(DIK_A);
    ASSERT_TRUE(page.ChoosingDifficulty());
    session.Tap(DIK_A); // Medium
    ASSERT_TRUE(steps::ConfirmLoadingPage(session)) << "the loading page comes before the song";
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStatePlaying; }, 10.0)) << steps::Where();
    ASSERT_NE(TheGame().PlayingSongFolder(), nullptr);
    EXPECT_EQ(TheGame().PlayingSongFolder()->folder.summary.name, "Beta");
    EXPECT_EQ(TheGame().PlayingSongFolder()->difficulty, songs::Difficulty::Medium);
    // Taken while the song plays; the score is looked up by this hash and the difficulty after the
    // return to the browser.
    const uint64_t hash = TheGame().PlayingSongFolder()->folder.summary.chartHash;
    session.SetAutoplay(true);
    ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
    session.SetAutoplay(false);
    const auto total = static_cast<uint32_t>(CPlayerStats::Instance().TotalScore());
    ASSERT_GT(total, 0u);
    // Two steps down from "_" pass A and reach B, three times over; DIK_A confirms the first two
    // letters.
    ASSERT_TRUE(steps::EnterInitials(session, {DIK_DOWN, DIK_DOWN, DIK_A, DIK_DOWN, DIK_DOWN, DIK_A, DIK_DOWN, DIK_DOWN}));
    ASSERT_TRUE(steps::Choose(session, "World Map"));
    ASSERT_TRUE(session.RunUntil(InBrowser, 5.0)) << "a song from the browser returns to it; " << steps::Where();

    library::CSongScores scores;
    ASSERT_TRUE(scores.Open(library::ScoresFilePath()));
    const auto top = scores.Top(hash, static_cast<int>(songs::Difficulty::Medium));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, total);
    EXPECT_EQ(top[0].initials, "BBB");
    EXPECT_DOUBLE_EQ(top[0].accuracy, 1.0);
    ASSERT_EQ(selected(), "Beta");
    std::string grouped = std::to_string(total);
    // Commas go in from the right: 1234567 becomes 1234,567 and then 1,234,567. Six digits stop at
    // i = 0, so none leads. The signed index keeps a total under three digits from wrapping round.
    for (int i = static_cast<int>(grouped.size()) - 3; i > 0; i -= 3)
        grouped.insert(static_cast<size_t>(i), ",");
    EXPECT_EQ(page.BestOf(*page.List().SelectedSong()), grouped + " 100%");
    // Drawn whole, and clear of the row's other columns.
    std::vector<PrintedText> printed;
    // Recording spans exactly one frame, so each text of the row is collected once.
    CFont::RecordPrints(&printed);
    session.Frame();
    CFont::RecordPrints(nullptr);
    const auto best = std::find_if(printed.begin(), printed.end(), [&](const PrintedText& t) { return t.text == grouped + " 100%"; });
    ASSERT_NE(best, printed.end()) << "the best score is cut";
    std::vector<PrintedText> row;
    // Keeps texts whose vertical extent overlaps the best score's, itself included; one that
    // merely touches it belongs to another row.
    std::copy_if(printed.begin(), printed.end(), std::back_inserter(row),
                 [&](const PrintedText& t) { return t.bottom > best->top && t.top < best->bottom; });
    EXPECT_EQ(row.size(), 5u) << "title, artist, length, levels, best (the song has no album)";
    ExpectTextsApartOnThePage("the played song's row", row);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    fs::remove_all(library);
}

} // namespace
