/*
 * Runs the page that lists the song library and lets the player search, sort, preview and choose a
 * song. Open loads the pictures, font and best scores and starts a scan if none is running; Update
 * then polls the scan each frame and hands input to one handler, picked by the mode flags. The
 * handlers change the list, the flags and the chosen song, and report through the outcome when the
 * page is to be left. Render only reads this state. Close frees the pictures, so it must follow
 * each Open.
 */
#include "ui/SongBrowserPage.h"

#include "app/Settings.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "library/LibraryPaths.h"
#include "library/TextFolding.h"
#include "media/Font.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "media/TextureFile.h"
#include "media/Utf8.h"
#include "scene/GLState.h"
#include "ui/PageDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using library::SortField;

constexpr const char* kWoodPath = "Assets/Images/Menu/Wood.tga";
constexpr const char* kParchmentPath = "Assets/Images/Menu/Backgrounds/Options.bmp";

// The page in the 800 by 600 layout.
constexpr float kPanelLeft = 30, kPanelTop = 78, kPanelRight = 770, kPanelBottom = 560;
constexpr float kRowTop = 138, kRowHeight = 17;
constexpr int kVisibleRows = 17;
// 138 + 17 * 17 + 14 = 441, so the details move down by themselves if rows are added.
constexpr float kDetailsTop = kRowTop + kVisibleRows * kRowHeight + 14;
// The best column holds "1,234,567 100%".
constexpr float kTitleX = 50, kArtistX = 290, kThirdX = 448, kLengthX = 566, kLevelsX = 614, kBestX = 664;

// The sixteenth line stands at 81 + 56 + 15 * 24 = 497, above the hint at 545.
constexpr int kSkippedLines = 16;

constexpr const char* kDifficultyNames[songs::kDifficultyCount] = {"easy", "medium", "hard", "expert"};
constexpr const char* kDifficultyTitles[songs::kDifficultyCount] = {"Easy", "Medium", "Hard", "Expert"};

// Held strum: after a short wait rows repeat, faster the longer the bar is held.
constexpr double kRepeatAfter = 0.35;
// Starts at 8 rows a second when the wait is over, reaches 68 one second later and stops growing
// at 600, after about 10 seconds of holding.
double RowsPerSecond(double heldSeconds) { return std::min(8.0 + 60.0 * (heldSeconds - kRepeatAfter), 600.0); }

using page_drawing::FillRect;
using page_drawing::Highlight;
using page_drawing::Ink;
using page_drawing::OutlineRect;
using page_drawing::Title;

void Faded() { Ink(0.45f); }

// The page's texts are queued and drawn together (DrawQueuedTexts), a hundred of them a frame.
void Print(std::string_view text, float x, float y) { CFont::Instance().Queue(text, x, y); }
// Rectangles and pictures are drawn at once while queued text waits, so the queue must be emptied
// before a panel that is to cover the text.
void DrawQueuedTexts() { CFont::Instance().DrawQueued(); }

void Picture(GLuint texture, float left, float top, float right, float bottom, float u0, float v0, float u1, float v1)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    // v1 goes to the top edge: y grows downwards in the layout, so the picture's v axis is turned
    // over.
    glTexCoord2f(u0, v1); glVertex2f(left, top);
    glTexCoord2f(u1, v1); glVertex2f(right, top);
    glTexCoord2f(u1, v0); glVertex2f(right, bottom);
    glTexCoord2f(u0, v0); glVertex2f(left, bottom);
    glEnd();
}

float TextWidth(std::string_view text) { return CFont::Instance().TextWidth(text); }

// The text in the font's characters, cut with "..." to fit width.
std::string Fitted(const std::string& utf8, float width)
{
    // Converted before it is measured, because the width that counts is that of the characters
    // actually printed.
    std::string text = library::PrintableLatin(utf8);
    if (TextWidth(text) <= width)
        return text;
    // Takes off one whole character at a time and measures with the dots included. If the dots
    // alone are too wide the loop ends on empty text and "..." is returned all the same.
    while (!text.empty() && TextWidth(text + "...") > width)
        text.resize(utf8::WithoutLastCharacter(text));
    return text + "...";
}

// 1234567 as "1,234,567".
std::string Grouped(long long value)
{
    std::string digits = std::to_string(value);
    // Works from the right, so an inserted comma never shifts the places still to come: 1234567
    // becomes "1234,567" at i = 4, then "1,234,567" at i = 1.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

std::string Length(double seconds)
{
    // Rounded before it is split into minutes and seconds, so 59.6 gives "1:00" and not "0:60".
    const int whole = static_cast<int>(std::lround(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

// "EMHX" with a '-' for each difficulty the song lacks.
std::string Levels(const library::LibrarySong& song)
{
    // Each difficulty keeps its own place: a song with Easy and Expert gives "E--X", so the column
    // can be compared from row to row.
    std::string levels = "----";
    for (int d = 0; d < songs::kDifficultyCount; ++d)
        if (song.HasDifficulty(static_cast<songs::Difficulty>(d)))
            levels[static_cast<size_t>(d)] = "EMHX"[d];
    return levels;
}

// The third column shows the field the list is sorted by, the album otherwise.
SortField ThirdColumn(SortField sort)
{
    return sort == SortField::Genre || sort == SortField::Year || sort == SortField::Charter ? sort : SortField::Album;
}

// Returns a reference into song, so the result must not outlive it.
const std::string& FieldOf(const library::LibrarySong& song, SortField field)
{
    switch (field) {
    case SortField::Genre: return song.summary.genre;
    case SortField::Year: return song.summary.year;
    case SortField::Charter: return song.summary.charter;
    default: return song.summary.album;
    }
}

char TypedCharacter(uint8_t dik)
{
    // Each entry is a run of neighbouring keys: the code of its first key and the characters from
    // there on. For 0x12 the row starting at 0x10 gives offset 2, which is 'e'. Letters come out
    // in lower case, by key position and not by the player's keyboard layout; a key outside the
    // runs gives 0.
    static constexpr struct {
        uint8_t first;
        const char* characters;
    } kRows[] = {{0x02, "1234567890-"}, {0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x28, "'"}, {0x2C, "zxcvbnm,."}, {0x39, " "}};
    for (const auto& row : kRows) {
        const int offset = dik - row.first;
        if (offset >= 0 && offset < static_cast<int>(std::string_view(row.characters).size()))
            return row.characters[offset];
    }
    return 0;
}

} // namespace

CSongBrowserPage& CSongBrowserPage::Instance()
{
    static CSongBrowserPage page;
    return page;
}

void CSongBrowserPage::Open()
{
    // New texture names are made on each visit, and Close deletes them.
    glGenTextures(1, &woodPicture);
    glGenTextures(1, &parchmentPicture);
    LoadTextureFile(kWoodPath, woodPicture, texture_settings::kWorldMapPicture);
    LoadTextureFile(kParchmentPath, parchmentPicture, texture_settings::kMenuPagePicture);
    CFont::Instance().Create("Harrington", 14, 0, FontCharacters::Latin); // the songs' names as written
    // The page starts on the plain list, whatever mode it was left in.
    typing = choosingDifficulty = showingSkipped = false;
    heldDirection = 0;
    scanWasRunning = true; // the skipped folders of a scan that ended meanwhile are taken up
    CGuitar& guitar = CGuitar::Instance();
    const bool frets[5] = {guitar.FretGreen(), guitar.FretRed(), guitar.FretYellow(), guitar.FretBlue(), guitar.FretOrange()};
    std::copy(std::begin(frets), std::end(frets), fretWasHeld); // a fret held on the way in is no press
    library::CSongScores scores;
    // When the score file cannot be opened the map is empty and the Best column stays blank.
    bestScores = scores.Open(library::ScoresFilePath()) ? scores.BestOfEverySong() : decltype(bestScores)();
    // A scan still running from an earlier visit is left to go on instead of being started again.
    if (!songLibrary.Progress().running)
        songLibrary.StartScan(library::LibraryRoots(CSettings::Instance().Values().libraryFolders),
                              library::CacheFilePath());
    FollowLibrary();
}

// A running scan, the list and its search are left alone, so the next Open finds them as they
// were.
void CSongBrowserPage::Close()
{
    preview.Stop();
    glDeleteTextures(1, &woodPicture);
    glDeleteTextures(1, &parchmentPicture);
    woodPicture = parchmentPicture = 0;
}

// Brings the page up to date with the scan. It runs each frame before input is handled, so the
// handlers work on the current list.
void CSongBrowserPage::FollowLibrary()
{
    const bool running = songLibrary.Progress().running;
    // The report is taken on the one frame where the scan is first seen to have stopped, not again
    // each frame.
    if (scanWasRunning && !running)
        skipped = songLibrary.LastReport().skipped;
    scanWasRunning = running;
    list.Update();
    // Read before the songs are fetched: should they change between the two calls, the number
    // differs again next frame and the list is simply refreshed once more.
    const uint64_t generation = songLibrary.Generation();
    if (generation == shownGeneration)
        return;
    shownGeneration = generation;
    list.SetSongs(songLibrary.Songs());
}

// Turns a held fret into a single press: true on the first call that finds it down, then false
// until a call has seen it released. The state is kept per lane, so each lane should be asked once
// a frame.
bool CSongBrowserPage::FretPressed(int lane, bool held)
{
    const bool pressed = held && !fretWasHeld[lane];
    fretWasHeld[lane] = held;
    return pressed;
}

CSongBrowserPage::Outcome CSongBrowserPage::Update(CGuitar& guitar, CQRT_DirectInput& input, double frameSeconds)
{
    // Comes first, so that the handlers below see this frame's keys.
    input.ReadAll();
    FollowLibrary();
    Outcome outcome = Outcome::Stay;
    // One handler runs per frame, and the order settles which: the difficulty choice, then the
    // skipped folders, then typing, then the list.
    if (choosingDifficulty)
        HandleDifficulty(guitar, input, outcome);
    else if (showingSkipped)
        HandleSkipped(guitar, input);
    else if (typing)
        HandleTyping(input);
    else
        HandleList(guitar, input, frameSeconds, outcome);
    // The flags are tested again because a handler may have just opened a panel, and the list must
    // not move beneath it. While typing, the strum bar still scrolls.
    if (!choosingDifficulty && !showingSkipped)
        ScrollWhileHeld(guitar, frameSeconds);
    // The preview follows the selection after all movement of this frame is done, and stops as
    // soon as the page is to be left.
    if (outcome == Outcome::Stay) {
        preview.Select(list.SelectedSong());
        preview.Update(frameSeconds);
    } else {
        preview.Stop();
    }
    return outcome;
}

void CSongBrowserPage::HandleTyping(CQRT_DirectInput& input)
{
    // Edits a copy and hands it over at the end, so several keys in one frame cause one new
    // search, and keys that change nothing cause none.
    std::string query = list.Query();
    const DeviceEvent* events = input.KeyEvents();
    for (uint32_t i = 0; i < input.KeyEventCount(); ++i) {
        // The high bit is set for a key going down; releases are skipped.
        if (!(events[i].data & 0x80))
            continue;
        const auto dik = static_cast<uint8_t>(events[i].offset);
        if (dik == DIK_RETURN || dik == DIK_TAB) {
            typing = false;
        } else if (dik == DIK_ESCAPE) {
            typing = false;
            query.clear();
        } else if (dik == DIK_BACK) {
            // Removing one byte removes one character, because TypedCharacter yields plain ASCII.
            if (!query.empty())
                query.pop_back();
        } else if (const char c = TypedCharacter(dik); c && query.size() < 40) {
            // Keys without a character and input past 40 characters are ignored.
            query.push_back(c);
        }
        input.TakeKeyPress(dik); // the keys typed are not also frets or buttons
    }
    if (query != list.Query())
        list.SetQuery(query);
}

// Most actions return at once, so that opening a panel or leaving the page is not followed by
// another action in the same frame. Sorting and section jumps come last and may happen together.
void CSongBrowserPage::HandleList(CGuitar& guitar, CQRT_DirectInput& input, double, Outcome& outcome)
{
    if (input.TakeKeyPress(DIK_TAB)) {
        typing = true;
        return;
    }
    // The key is asked for first, so Backspace is used up even when there are no skipped folders
    // to show.
    if (input.TakeKeyPress(DIK_BACK) && !skipped.empty()) {
        showingSkipped = true;
        skippedTop = 0;
        return;
    }
    if (guitar.Back() || input.TakeKeyPress(DIK_ESCAPE)) {
        CSoundManager::Instance().PlaySound(sound::kMenuSelect);
        outcome = Outcome::Back;
        return;
    }
    // ChooseDifficulty dereferences the selected song, so it is called only when there is one.
    if ((guitar.Confirm() || guitar.Start()) && list.SelectedSong()) {
        ChooseDifficulty(false);
        return;
    }
    if (input.TakeKeyPress(DIK_P) && list.SelectedSong()) {
        ChooseDifficulty(true);
        return;
    }
    if (input.TakeKeyPress(DIK_R) && list.SelectedSong()) {
        chosen = {list.SelectedSong()->folder, ""};
        outcome = Outcome::Replays;
        return;
    }
    // Green and red act through Confirm and Back above; these calls just keep their held state up
    // to date.
    FretPressed(0, guitar.FretGreen());
    FretPressed(1, guitar.FretRed());
    if (FretPressed(2, guitar.FretYellow()))
        list.SetSort(static_cast<SortField>((static_cast<int>(list.Sort()) + 1) % library::kSortFieldCount));
    // Joined with "or", so the fret and a key pressed together still jump one section.
    if (FretPressed(3, guitar.FretBlue()) || input.TakeKeyPress(DIK_LEFT) || input.TakeKeyPress(DIK_PRIOR))
        list.JumpSection(-1);
    if (FretPressed(4, guitar.FretOrange()) || input.TakeKeyPress(DIK_RIGHT) || input.TakeKeyPress(DIK_NEXT))
        list.JumpSection(1);
}

// Moves one row on the strum itself, then repeats while the bar is held: first the wait of
// kRepeatAfter, then rows at the speed RowsPerSecond gives.
void CSongBrowserPage::ScrollWhileHeld(CGuitar& guitar, double frameSeconds)
{
    if (guitar.StrumUp())
        list.Move(-1);
    if (guitar.StrumDown())
        list.Move(1);
    const int direction = guitar.Held(Action::StrumUp) ? -1 : guitar.Held(Action::StrumDown) ? 1 : 0;
    // Releasing or reversing the bar clears the time and the credit, so each new hold goes through
    // the wait again.
    if (direction != heldDirection) {
        heldDirection = direction;
        heldSeconds = scrollCredit = 0.0;
        return;
    }
    if (direction == 0)
        return;
    heldSeconds += frameSeconds;
    if (heldSeconds < kRepeatAfter)
        return;
    // Collects fractions of a row between frames. At 20 rows a second and 60 frames a second each
    // frame adds 0.33, so the list moves about every third frame; without the credit, slow speeds
    // would round down to no movement. The whole part is spent and the rest kept, which keeps the
    // speed independent of the frame rate.
    scrollCredit += RowsPerSecond(heldSeconds) * frameSeconds;
    const int rows = static_cast<int>(scrollCredit);
    scrollCredit -= rows;
    if (rows > 0)
        list.Move(direction * rows);
}

// Needs a selected song. The practice flag is kept so that HandleDifficulty knows which outcome to
// report.
void CSongBrowserPage::ChooseDifficulty(bool practice)
{
    CSoundManager::Instance().PlaySound(sound::kMenuSelect);
    choosingDifficulty = true;
    forPractice = practice;
    const library::LibrarySong& song = *list.SelectedSong();
    // Tried in the order Medium, Easy, Hard, Expert. The row stays -1 for a song with none of
    // them, and Confirm then does nothing.
    difficultyRow = -1;
    for (int d : {1, 0, 2, 3}) // Medium when the song has it
        if (difficultyRow < 0 && song.HasDifficulty(static_cast<songs::Difficulty>(d)))
            difficultyRow = d;
}

void CSongBrowserPage::HandleDifficulty(CGuitar& guitar, CQRT_DirectInput& input, Outcome& outcome)
{
    // Fetched anew each frame, because FollowLibrary may have given the list other songs; if none
    // is selected any more the choice closes.
    const library::LibrarySong* song = list.SelectedSong();
    if (!song || guitar.Back() || input.TakeKeyPress(DIK_ESCAPE)) {
        choosingDifficulty = false;
        return;
    }
    for (const int step : {guitar.StrumUp() ? -1 : 0, guitar.StrumDown() ? 1 : 0}) {
        if (step == 0)
            continue;
        // Looks past difficulties the song lacks and does not wrap: with Easy and Hard, down from
        // 0 passes 1 and stops at 2. When nothing is found the row stays where it was.
        for (int d = difficultyRow + step; d >= 0 && d < songs::kDifficultyCount; d += step)
            if (song->HasDifficulty(static_cast<songs::Difficulty>(d))) {
                difficultyRow = d;
                break;
            }
    }
    if ((guitar.Confirm() || guitar.Start()) && difficultyRow >= 0) {
        CSoundManager::Instance().PlaySound(sound::kMenuBegin);
        // Passes on the lower-case name; the capitalised titles are for the screen.
        chosen = {song->folder, kDifficultyNames[difficultyRow]};
        choosingDifficulty = false;
        outcome = forPractice ? Outcome::Practice : Outcome::Play;
    }
}

// "12,345 97%", empty for a song never played.
std::string CSongBrowserPage::BestOf(const library::LibrarySong& song) const
{
    // Scores are found by the chart's hash, not by folder or title.
    const auto best = bestScores.find(song.summary.chartHash);
    if (best == bestScores.end())
        return {};
    // Accuracy is stored here as a fraction: 0.974 gives "97%".
    return Grouped(best->second.score) + " " + std::to_string(static_cast<int>(std::lround(best->second.accuracy * 100))) + "%";
}

void CSongBrowserPage::HandleSkipped(CGuitar& guitar, CQRT_DirectInput& input)
{
    if (guitar.Back() || guitar.Confirm() || input.TakeKeyPress(DIK_ESCAPE) || input.TakeKeyPress(DIK_BACK)) {
        showingSkipped = false;
        return;
    }
    // The furthest the view may scroll: with 20 folders it is 20 - 16 = 4, which shows numbers 4
    // to 19. With 16 or fewer it is 0 and the view does not move.
    const int last = std::max(0, static_cast<int>(skipped.size()) - kSkippedLines);
    if (guitar.StrumUp())
        skippedTop = std::max(0, skippedTop - 1);
    if (guitar.StrumDown())
        skippedTop = std::min(last, skippedTop + 1);
}

std::string CSongBrowserPage::StatusLine() const
{
    // Taken once, so the figures in the line come from the same moment of the scan.
    const library::ScanProgress progress = songLibrary.Progress();
    std::string line = Grouped(list.ShownSongs()) + (list.ShownSongs() == 1 ? " song" : " songs");
    if (progress.running)
        line += progress.walking ? "   Looking for songs: " + Grouped(progress.foldersFound) + " folders"
                                 : "   Scanning: " + Grouped(progress.foldersChecked) + " of " +
                                       Grouped(progress.foldersFound) + " folders";
    else if (!skipped.empty())
        line += "   " + Grouped(static_cast<long long>(skipped.size())) + " skipped (Backspace)";
    return line;
}

// Draws from back to front: pictures, frame, banner, list and details, then the panel of the
// current mode. BeginOverlay2D and RestorePerspective3D enclose it all.
void CSongBrowserPage::Render() const
{
    BeginOverlay2D();
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // The pictures are to show in their own colours, so the texture mode is set to ignore the
    // current colour and the earlier mode is put back afterwards.
    GLint environment = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Picture(woodPicture, 0, 0, 800, 600, 0, 0, 1.5f, 1.2f);
    // The options page's parchment, without its edge and its markers.
    Picture(parchmentPicture, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, 0.45f, 0.15f, 0.84f, 0.83f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.78f, 0.6f, 0.25f, 1.0f); // a gilt frame, as the options page has
    glLineWidth(3.0f);
    OutlineRect(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
    glLineWidth(1.0f);

    // The title on a red banner with a gilt edge, as the free-play page has.
    glColor4f(0.5f, 0.08f, 0.07f, 1.0f);
    FillRect(300, 22, 500, 64);
    glColor4f(0.78f, 0.6f, 0.25f, 1.0f);
    glLineWidth(2.0f);
    OutlineRect(300, 22, 500, 64);
    glLineWidth(1.0f);
    glColor4f(0.95f, 0.82f, 0.45f, 1.0f);
    // Printed twice, one unit apart, to look bolder.
    Print("Your songs", 363, 48);
    Print("Your songs", 364, 48);
    Title();
    // The chosen order and the order of the rows on screen can differ for a while. The text says
    // so, and the third column follows the order shown, to match the rows.
    Print(list.ShownSort() == list.Sort() ? "Sorted by " + std::string(library::SortFieldName(list.Sort()))
                                          : "Sorting by " + std::string(library::SortFieldName(list.Sort())) + "...",
          kTitleX, 100);
    // The status ends at the panel's right; the search takes what room is left before it.
    const std::string status = StatusLine();
    // The status is measured first because the search depends on it. A status 300 wide starts at
    // 450 and leaves the search, which starts at 300, a width of 140 with a gap of 10 between
    // them; a short status leaves it the full 200.
    const float statusLeft = kPanelRight - 20 - TextWidth(status);
    const std::string search = typing ? "Search: " + list.Query() + "_" : list.Query().empty() ? "Tab: search" : "Search: " + list.Query();
    typing ? Highlight() : Title();
    Print(Fitted(search, std::min(200.0f, statusLeft - 310)), 300, 100);
    Title();
    Print(status, statusLeft, 100);
    Print("Title", kTitleX, 124);
    Print("Artist", kArtistX, 124);
    Print(library::SortFieldName(ThirdColumn(list.ShownSort())), kThirdX, 124);
    Print("Length", kLengthX - 4, 124);
    Print("Levels", kLevelsX, 124);
    Print("Best", kBestX, 124);
    Faded();
    FillRect(kTitleX, 128, kPanelRight - 20, 129);

    RenderRows();
    RenderDetails();
    DrawQueuedTexts(); // under what stands over the list
    if (choosingDifficulty)
        RenderDifficultyChoice();
    if (showingSkipped)
        RenderSkipped();
    // Empties the queue again, now with the text of a panel, which has to lie over the panel's own
    // background.
    DrawQueuedTexts();
    glDisable(GL_BLEND);
    RestorePerspective3D();
}

void CSongBrowserPage::RenderRows() const
{
    const auto& rows = list.Rows();
    // The message tells apart a scan still running, a library without songs and a search without a
    // match.
    if (rows.empty()) {
        Ink();
        Print(songLibrary.Progress().running ? "Looking for songs..."
              : list.Query().empty()         ? "No songs yet: put song folders in " + library::DataFolder() + "/songs"
                                             : "No song holds \"" + list.Query() + "\"",
              kTitleX, kRowTop + 20);
        return;
    }
    const int selected = list.SelectedRow();
    const int count = static_cast<int>(rows.size());
    // Keeps the selection in the middle, eight rows from the top, except near the ends. With 100
    // rows, selection 50 starts the view at 42, selection 3 at 0 and selection 99 at 83. The inner
    // max keeps the upper limit from going negative for a short list.
    const int first = std::clamp(selected - kVisibleRows / 2, 0, std::max(0, count - kVisibleRows));
    const SortField third = ThirdColumn(list.ShownSort());
    for (int r = first; r < std::min(count, first + kVisibleRows); ++r) {
        // The baseline sits 4 above the bottom of its row, so the first is at 138 + 17 - 4 = 151.
        const float y = kRowTop + static_cast<float>(r - first + 1) * kRowHeight - 4;
        const library::BrowserRow& row = rows[static_cast<size_t>(r)];
        // A negative song index marks a section heading, which takes up a row of its own.
        if (row.song < 0) {
            Title();
            Print(Fitted(list.SectionNames()[static_cast<size_t>(row.section)], 200), kTitleX - 10, y);
            Faded();
            FillRect(kTitleX + 60, y - 5, kPanelRight - 20, y - 4);
            continue;
        }
        const library::LibrarySong& song = list.Songs()[static_cast<size_t>(row.song)];
        if (r == selected) {
            // Nearly transparent, so the parchment shows through; it is as high as one row, from y
            // - 13 to y + 4.
            glColor4f(0.7f, 0.1f, 0.05f, 0.12f);
            FillRect(kTitleX - 14, y - 13, kPanelRight - 16, y + 4);
            Highlight();
        } else {
            Ink();
        }
        // Each text is cut ten units short of the next column: a title gets 290 - 50 - 10 = 230.
        Print(Fitted(song.summary.name, kArtistX - kTitleX - 10), kTitleX, y);
        Print(Fitted(song.summary.artist, kThirdX - kArtistX - 10), kArtistX, y);
        Print(Fitted(FieldOf(song, third), kLengthX - kThirdX - 10), kThirdX, y);
        Print(Length(song.summary.lengthSeconds), kLengthX, y);
        Print(Levels(song), kLevelsX, y);
        Print(Fitted(BestOf(song), kPanelRight - kBestX - 16), kBestX, y);
    }
}

void CSongBrowserPage::RenderDetails() const
{
    const library::LibrarySong* song = list.SelectedSong();
    Faded();
    // The dividing line is drawn even when no song is selected.
    FillRect(kTitleX, kDetailsTop - 12, kPanelRight - 20, kDetailsTop - 11);
    if (!song)
        return;
    const songs::SongSummary& s = song->summary;
    Title();
    Print(Fitted(s.name, 420), kTitleX, kDetailsTop + 6);
    Ink();
    Print(Fitted("by " + (s.artist.empty() ? std::string("an unknown artist") : s.artist), 300), kTitleX + 430, kDetailsTop + 6);
    Print(Fitted("Album: " + s.album, 340), kTitleX, kDetailsTop + 26);
    Print(Fitted("Genre: " + s.genre, 190), kTitleX + 350, kDetailsTop + 26);
    Print(Fitted("Year: " + s.year, 120), kTitleX + 550, kDetailsTop + 26);
    Print(Fitted("Charter: " + s.charter, 340), kTitleX, kDetailsTop + 46);
    Print("Length: " + Length(s.lengthSeconds), kTitleX + 350, kDetailsTop + 46);
    // Joined with commas, as in "Easy, Hard".
    std::string levels;
    for (int d = 0; d < songs::kDifficultyCount; ++d)
        if (song->HasDifficulty(static_cast<songs::Difficulty>(d)))
            levels += std::string(levels.empty() ? "" : ", ") + kDifficultyTitles[d];
    Print(Fitted("Difficulties: " + levels, 340), kTitleX, kDetailsTop + 66);
    // The stored difficulty is clamped to 0 to 3 before it indexes the titles, so an odd number in
    // the scores cannot read past them.
    if (const auto best = bestScores.find(s.chartHash); best != bestScores.end())
        Print("Best: " + BestOf(*song) + " on " + kDifficultyTitles[std::clamp(best->second.difficulty, 0, 3)], kTitleX + 350,
              kDetailsTop + 66);
    Faded();
    Print(preview.Playing() ? "Preview playing" : preview.Silent() ? "No audio to preview" : "", kTitleX + 550,
          kDetailsTop + 46);
    Print("Strum: move   Yellow: sort   Blue/Orange: section   Green: play   P: practise   R: replays   Red: back", kTitleX, kPanelBottom - 8);
}

void CSongBrowserPage::RenderDifficultyChoice() const
{
    const library::LibrarySong* song = list.SelectedSong();
    // Render does not rely on Update having closed the choice, and draws nothing without a song.
    if (!song)
        return;
    constexpr float left = 250, top = 200, right = 550, bottom = 400;
    // An opaque fill, which hides the list text already drawn beneath it.
    glColor4f(0.93f, 0.86f, 0.7f, 1.0f);
    FillRect(left, top, right, bottom);
    glColor4f(0.78f, 0.6f, 0.25f, 1.0f);
    OutlineRect(left, top, right, bottom);
    Title();
    Print(Fitted(song->summary.name, right - left - 40), left + 20, top + 30);
    Print(forPractice ? "Choose a difficulty to practise" : "Choose a difficulty", left + 20, top + 55);
    for (int d = 0; d < songs::kDifficultyCount; ++d) {
        const bool has = song->HasDifficulty(static_cast<songs::Difficulty>(d));
        // Difficulties the song lacks are listed but faded; HandleDifficulty never stops on them.
        d == difficultyRow ? Highlight() : has ? Ink() : Faded();
        Print(std::string(kDifficultyTitles[d]) + (has ? "" : "  (no notes)"), left + 40, top + 90 + 24.0f * d);
    }
}

void CSongBrowserPage::RenderSkipped() const
{
    // All of the panel inside its frame, so that nothing of the list shows at its edges.
    constexpr float left = kPanelLeft + 3, top = kPanelTop + 3, right = kPanelRight - 3, bottom = kPanelBottom - 3;
    glColor4f(0.93f, 0.86f, 0.7f, 1.0f);
    FillRect(left, top, right, bottom);
    glColor4f(0.78f, 0.6f, 0.25f, 1.0f);
    OutlineRect(left, top, right, bottom);
    Title();
    Print("Folders the scan skipped: " + Grouped(static_cast<long long>(skipped.size())), left + 20, top + 28);
    // The last page may hold fewer than kSkippedLines folders.
    const int end = std::min(static_cast<int>(skipped.size()), skippedTop + kSkippedLines);
    for (int i = skippedTop; i < end; ++i) {
        const library::SkippedFolder& folder = skipped[static_cast<size_t>(i)];
        const float y = top + 56 + 24.0f * static_cast<float>(i - skippedTop);
        // The end of the path says which folder it is.
        std::string path = library::PrintableLatin(folder.path);
        bool cut = false;
        // Cuts from the front until the path fits 300 units. The dots are not measured, but the
        // reason starts 30 units further on, which leaves room for them. The size check ends the
        // loop whatever the width.
        while (path.size() > 4 && TextWidth(path) > 300) {
            size_t next = 0;
            // Moves next past one whole character, so erasing never leaves half of a multi-byte
            // one at the front.
            utf8::NextCodePoint(path, next);
            path.erase(0, next);
            cut = true;
        }
        Ink();
        Print(cut ? "..." + path : path, left + 20, y);
        Highlight();
        // The reason gets 734 - 380 = 354 units and so ends 30 before the right edge.
        Print(Fitted(folder.reason, right - left - 380), left + 350, y);
    }
    Faded();
    Print("Strum: scroll   Any button: close", left + 20, bottom - 12);
}
