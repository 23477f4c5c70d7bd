/*
 * Tests the five-entry high score table: which scores qualify, where they are inserted, how ties
 * sort, what the score and accuracy files hold, how initials are entered by key events, and where
 * the rows are drawn. Expected and damaged files are built with PutRecord, so the file format is
 * checked apart from the code that saves it. The initials tests extend the file fixture because
 * ending an entry saves the table under the name that Load recorded. The text being entered lives
 * in the shared TheInitialsEntry(), outside the table, so it has to be reset between tests.
 */
#include "rhythm/HighScores.h"

#include "input/QRT_DirectInput.h"
#include "media/FixtureFiles.h"
#include "media/Font.h"
#include "platform/MessageBox.h"
#include "scene/GLState.h"
#include "support/GLContext.h"
#include "support/KeyboardInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using fixtures::Bytes;

// The scores in table order, so that one comparison checks both the values and their places.
std::vector<uint32_t> Scores(const CHighScores& table)
{
    std::vector<uint32_t> scores;
    for (int i = 0; i < CHighScores::kEntryCount; ++i)
        scores.push_back(table.Entry(i).score);
    return scores;
}

Bytes ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as empty Bytes, so the caller's size check fails instead
    // of the read.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// One record of the file: the score, then the initials in a 128-byte field.
void PutRecord(Bytes& file, uint32_t score, const std::string& initials)
{
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(static_cast<unsigned char>(score >> shift));
    // The field starts as zeros, which terminates shorter initials. The copy has no bound of its
    // own: initials must not exceed 128 characters.
    Bytes field(128, 0);
    std::copy(initials.begin(), initials.end(), field.begin());
    file.insert(file.end(), field.begin(), field.end());
}

// Fills a fresh table through Insert, so the scores end up sorted whatever their order in the
// list; an empty list leaves five zero scores.
CHighScores TableOf(std::initializer_list<uint32_t> scores)
{
    CHighScores table;
    for (uint32_t score : scores)
        table.Insert("XYZ", score);
    return table;
}

TEST(HighScores, StartsWithFiveEmptyEntries)
{
    CHighScores table;
    for (int i = 0; i < CHighScores::kEntryCount; ++i) {
        EXPECT_EQ(table.Entry(i).initials, "AAA");
        EXPECT_EQ(table.Entry(i).score, 0u);
    }
    EXPECT_FALSE(table.entryDone);
    EXPECT_STREQ(table.FileName(), "");
}

TEST(HighScores, QualificationNeedsToBeatAnEntry)
{
    struct Case {
        std::initializer_list<uint32_t> table;
        uint32_t score;
        bool qualifies;
    };
    // A fresh table holds zeros, so a score of 0 only ties and does not qualify. In the last case
    // a signed comparison would take 0x80000000 for a negative number and refuse it, though it
    // beats the four fives.
    const Case cases[] = {
        {{}, 0, false},
        {{}, 1, true},
        {{900, 800, 700, 600, 100}, 100, false}, // equal to the lowest
        {{900, 800, 700, 600, 100}, 101, true},
        {{0xFFFFFFF0u, 5, 5, 5, 5}, 0x80000000u, true}, // compared as unsigned
    };
    for (const Case& c : cases) {
        CHighScores table = TableOf(c.table);
        EXPECT_EQ(table.IsNewHighScore(c.score), c.qualifies) << c.score;
        // Asking has a side effect: a score that does not qualify leaves entryDone true, one that
        // qualifies leaves it false.
        EXPECT_EQ(table.entryDone, !c.qualifies) << c.score;
    }
}

TEST(HighScores, InsertReplacesTheLowestBeatenEntryAndSorts)
{
    struct Case {
        uint32_t score;
        std::vector<uint32_t> after;
    };
    // It is the lowest entry that goes, not the first one beaten: 850 drops the 100 and keeps the
    // 800, then sorts into second place. The tie at 100 shows only that the scores stay the same,
    // not whose entry is kept.
    const Case cases[] = {
        {500, {900, 800, 700, 600, 500}},
        {850, {900, 850, 800, 700, 600}},
        {100, {900, 800, 700, 600, 100}},
        {50, {900, 800, 700, 600, 100}},
    };
    for (const Case& c : cases) {
        CHighScores table = TableOf({900, 800, 700, 600, 100});
        ASSERT_EQ(Scores(table), (std::vector<uint32_t>{900, 800, 700, 600, 100}));
        table.Insert("NEW", c.score);
        EXPECT_EQ(Scores(table), c.after) << c.score;
    }
}

TEST(HighScores, EveryQualifyingScoreIsStoredEvenFromAnUnsortedFile)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("bardwyn-unsorted-" + std::to_string(getpid()) + ".hss")).string();
    Bytes file;
    // The lowest score, 50, stands second, not last. So 60 beats that entry alone, 150 beats two
    // and 500 all five, while 50 only ties and 10 beats none. A check against the last entry, 400,
    // would wrongly refuse 60 and 150.
    for (const uint32_t score : {100u, 50u, 200u, 300u, 400u})
        PutRecord(file, score, "OLD");
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // Load reads them.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    for (const uint32_t score : {60u, 150u, 500u, 50u, 10u}) {
        // Loaded anew for each score, because Insert changes the table and the next score must
        // meet the same five entries.
        CHighScores table;
        table.Load(path.c_str());
        const bool qualifies = table.IsNewHighScore(score);
        table.Insert("NEW", score);
        bool stored = false;
        // Initials and score are matched together: 50 is already in the file under OLD, so the
        // score alone would look stored.
        for (int i = 0; i < CHighScores::kEntryCount; ++i)
            stored = stored || (table.Entry(i).initials == "NEW" && table.Entry(i).score == score);
        EXPECT_EQ(stored, qualifies) << score;
    }
    std::filesystem::remove(path);
}

TEST(HighScores, SortOrdersEqualScoresAsItsOwnProcedureDoes)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("bardwyn-sort-" + std::to_string(getpid()) + ".hss")).string();
    Bytes file;
    PutRecord(file, 5, "A");
    PutRecord(file, 5, "B");
    PutRecord(file, 7, "C");
    PutRecord(file, 5, "D");
    PutRecord(file, 0, "E");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    CHighScores table;
    table.Load(path.c_str());
    table.Sort();
    std::string order;
    for (int i = 0; i < CHighScores::kEntryCount; ++i)
        order += table.Entry(i).initials;
    // The three fives go in as A, B, D and come out as B, D, A. A stable sort would give CABDE, so
    // replacing the procedure with one changes the order of tied entries and fails here.
    EXPECT_EQ(order, "CBDAE");
    std::filesystem::remove(path);
}

// Gives each test a table path and removes what was written there. The process id keeps parallel
// runs apart, but tests within one process share the path, so a file left behind would be loaded
// by the next test.
class HighScoreFile : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Removing a path that does not exist is no error, so tests that wrote nothing pass
        // through here too.
        std::filesystem::remove(path);
        std::filesystem::remove(AccuracyPath());
    }
    // Swaps the last three characters, x.hss to x.acc, so path must keep a three-letter extension.
    std::string AccuracyPath() const { return path.substr(0, path.size() - 3) + "acc"; }
    void Write(const Bytes& bytes)
    {
        // Opening for output truncates, so nothing of a longer earlier file is left behind a
        // shorter one.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string path = (std::filesystem::temp_directory_path() / ("bardwyn-" + std::to_string(getpid()) + ".hss")).string();
};

TEST_F(HighScoreFile, SaveWritesFiveRecordsOf132Bytes)
{
    CHighScores table;
    // Four different bytes, so a wrong byte order would show in the file.
    table.Insert("ABZ", 0x01020304u);
    table.Save(path.c_str());
    const Bytes bytes = ReadFile(path);
    // Five records of 4 + 128 bytes.
    ASSERT_EQ(bytes.size(), 660u);
    Bytes expected;
    PutRecord(expected, 0x01020304u, "ABZ");
    for (int i = 0; i < 4; ++i)
        PutRecord(expected, 0, "AAA");
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    CHighScores loaded;
    loaded.Load(path.c_str());
    EXPECT_STREQ(loaded.FileName(), path.c_str());
    EXPECT_EQ(loaded.Entry(0).initials, "ABZ");
    EXPECT_EQ(loaded.Entry(0).score, 0x01020304u);
    EXPECT_EQ(loaded.Entry(4).initials, "AAA");
}

TEST_F(HighScoreFile, AccuraciesAreKeptBesideTheTableWhoseFileStaysAsItWas)
{
    CHighScores table;
    table.Insert("ABZ", 5000, 92.25f);
    table.Insert("QQQ", 7000, 100.0f);
    table.Insert("OLD", 3000); // entered without a known accuracy
    ASSERT_TRUE(table.Save(path.c_str()));
    EXPECT_EQ(ReadFile(path).size(), 660u);
    const Bytes accuracies = ReadFile(AccuracyPath());
    // One line an entry in table order: the score, then the accuracy to one decimal, or a dash
    // when it is unknown. 92.25 is written as 92.2, and that rounded figure is what loading gives
    // back.
    EXPECT_EQ(std::string(accuracies.begin(), accuracies.end()), "7000 100.0\n5000 92.2\n3000 -\n0 -\n0 -\n");

    CHighScores loaded;
    loaded.Load(path.c_str());
    const float expected[] = {100.0f, 92.2f, -1.0f, -1.0f, -1.0f};
    for (int i = 0; i < CHighScores::kEntryCount; ++i)
        EXPECT_NEAR(loaded.Entry(i).accuracy, expected[i], 1e-4) << i;

    // A line whose score is not its entry's (the table was saved without it), a figure out
    // of range, a damaged line: no accuracy for those entries.
    std::ofstream(AccuracyPath(), std::ios::binary) << "7000 100.0\n4999 92.2\n3000 250\nx\n";
    // The same object is loaded again, so the 92.2 it still holds for the second entry must be
    // reset to -1, not kept.
    loaded.Load(path.c_str());
    EXPECT_NEAR(loaded.Entry(0).accuracy, 100.0f, 1e-4);
    for (int i = 1; i < CHighScores::kEntryCount; ++i)
        EXPECT_EQ(loaded.Entry(i).accuracy, -1.0f) << i;
    std::filesystem::remove(AccuracyPath());
    loaded.Load(path.c_str());
    EXPECT_EQ(loaded.Entry(0).accuracy, -1.0f) << "no accuracy file: none known";
    EXPECT_EQ(loaded.Entry(0).score, 7000u);
}

TEST_F(HighScoreFile, DamagedFilesGiveWhatTheirWholeRecordsHold)
{
    Bytes shortFile;
    PutRecord(shortFile, 900, "JIM");
    PutRecord(shortFile, 800, "ANN");
    // 264 bytes of whole records plus 50 more make 314; the incomplete third record must be
    // ignored, not read as a score made of sevens.
    shortFile.resize(shortFile.size() + 50, 7); // part of a third record
    Bytes unterminated;
    PutRecord(unterminated, 700, "");
    // The fill starts after the four score bytes and leaves no zero in the field. Only 127 of the
    // 128 characters are expected back.
    std::fill(unterminated.begin() + 4, unterminated.end(), 'X');
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> initials;
        std::vector<uint32_t> scores;
    };
    const Case cases[] = {
        {"short file", shortFile, {"JIM", "ANN", "AAA", "AAA", "AAA"}, {900, 800, 0, 0, 0}},
        {"initials without a terminator", unterminated, {std::string(127, 'X'), "AAA", "AAA", "AAA", "AAA"},
         {700, 0, 0, 0, 0}},
        {"empty file", {}, {"AAA", "AAA", "AAA", "AAA", "AAA"}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        CHighScores table;
        table.Load(path.c_str());
        for (int i = 0; i < CHighScores::kEntryCount; ++i) {
            EXPECT_EQ(table.Entry(i).initials, c.initials[i]) << c.name << " entry " << i;
            EXPECT_EQ(table.Entry(i).score, c.scores[i]) << c.name << " entry " << i;
        }
    }
}

TEST_F(HighScoreFile, MissingFileKeepsTheClearedTable)
{
    CHighScores table = TableOf({5});
    // A score is put in and cleared first, so the zeros checked below come from Clear and not from
    // a table that was never filled.
    table.Clear();
    table.Load(path.c_str());
    EXPECT_EQ(Scores(table), (std::vector<uint32_t>{0, 0, 0, 0, 0}));
    // The name is recorded even though there was no file to read, so a later save can create it.
    EXPECT_STREQ(table.FileName(), path.c_str());
}

TEST_F(HighScoreFile, OverlongPathIsRefusedRatherThanCut)
{
    const std::string longPath = path + std::string(200, 'x');
    // 127 characters are what a 128-byte buffer would keep beside its terminator. A one-byte file
    // of that name shows whether anything gets written to a shortened path.
    const std::string cut = longPath.substr(0, 127);
    std::ofstream(cut, std::ios::binary).put('!');
    CHighScores table = TableOf({42});
    table.Load(longPath.c_str());
    EXPECT_STREQ(table.FileName(), "");
    EXPECT_EQ(table.Entry(0).score, 42u) << "nothing was read";
    table.Save(table.FileName());
    // A table saved there would have made it 660 bytes.
    EXPECT_EQ(std::filesystem::file_size(cut), 1u) << "the file of the cut name is left alone";
    // TearDown knows only path and its accuracy file, so this one is removed here.
    std::filesystem::remove(cut);
}

// The initials entry through the real input wrapper in keyboard mode: Confirm on A, Back on S,
// the strum bar on the arrows, Start on Enter.
class InitialsEntryTest : public HighScoreFile {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RestartInput());
        // The text outlives a finished entry, so without this a test would start with the initials
        // of the one before.
        TheInitialsEntry() = InitialsEntry{};
        // There is no file yet; the call is made for the name it records, under which
        // EnterInitials later saves.
        table.Load(path.c_str());
    }

    static void Push(SDL_Scancode key, bool down)
    {
        // The event only waits in SDL's queue until ReadAll, so several pushes before one read
        // fall into the same frame.
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.keysym.scancode = key;
        SDL_PushEvent(&event);
    }

    // A frame with nothing pressed (the strum bar back at rest), then a frame with the key.
    bool Step(SDL_Scancode key)
    {
        Push(SDL_SCANCODE_UP, false);
        Push(SDL_SCANCODE_DOWN, false);
        CQRT_DirectInput::Instance().ReadAll();
        // The frame at rest lets a second press of the same strum key count as a new one, and must
        // not end the entry itself.
        EXPECT_FALSE(table.EnterInitials(score));
        Push(key, true);
        // Strum keys stay down through the read and are released by the next Step. Other keys go
        // down and up within one frame, so a tap that short must still register.
        if (key != SDL_SCANCODE_UP && key != SDL_SCANCODE_DOWN)
            Push(key, false);
        CQRT_DirectInput::Instance().ReadAll();
        return table.EnterInitials(score);
    }

    std::string Text() const { return TheInitialsEntry().text; }

    CHighScores table;
    uint32_t score = 1234;
};

TEST_F(InitialsEntryTest, SpellingABZ)
{
    struct Move {
        SDL_Scancode key;
        const char* text;
        int cursor;
    };
    const Move moves[] = {
        {SDL_SCANCODE_DOWN, "A", 0},   // "_" becomes A
        {SDL_SCANCODE_A, "A_", 1},     // Confirm
        {SDL_SCANCODE_DOWN, "AA", 1},
        {SDL_SCANCODE_DOWN, "AB", 1},
        {SDL_SCANCODE_A, "AB_", 2},
        {SDL_SCANCODE_UP, "ABA", 2},   // "_" becomes A going up too
        {SDL_SCANCODE_UP, "ABZ", 2},   // and A wraps to Z
        {SDL_SCANCODE_A, "ABZ", 2},    // Confirm at the last place changes nothing
    };
    for (const Move& move : moves) {
        EXPECT_FALSE(Step(move.key));
        EXPECT_EQ(Text(), move.text);
        EXPECT_EQ(TheInitialsEntry().cursor, move.cursor);
    }
    // Only Start ends the entry; it stores the text, saves the file and puts the cursor back at 0.
    EXPECT_TRUE(Step(SDL_SCANCODE_RETURN));
    EXPECT_TRUE(table.entryDone);
    EXPECT_EQ(TheInitialsEntry().cursor, 0);
    EXPECT_EQ(table.Entry(0).initials, "ABZ");
    EXPECT_EQ(table.Entry(0).score, 1234u);
    EXPECT_EQ(ReadFile(path).size(), 660u) << "the table is saved at once";

    // The text carries over into the next entry, with the cursor back at the start.
    score = 2000;
    EXPECT_FALSE(Step(SDL_SCANCODE_DOWN));
    // Down turned the first letter of the kept ABZ from A to B, where an entry begun afresh would
    // show A alone.
    EXPECT_EQ(Text(), "BBZ");
    EXPECT_TRUE(Step(SDL_SCANCODE_RETURN));
    EXPECT_EQ(table.Entry(0).initials, "BBZ");
    EXPECT_EQ(table.Entry(1).initials, "ABZ");
}

TEST_F(InitialsEntryTest, AFailedSaveIsToldOnceWithTheFileAndTheReason)
{
    // Made after SetUp has loaded, so the name is already recorded and it is the save that fails.
    std::filesystem::create_directory(path); // a folder where the table's file should be
    std::vector<std::string> messages;
    // The hook collects the messages in a local vector by reference, so it has to be taken off
    // again before the test returns.
    platform::SetMessageBoxHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    EXPECT_TRUE(Step(SDL_SCANCODE_RETURN));
    platform::SetMessageBoxHook({});
    std::filesystem::remove(path);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("score could not be saved"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Is a directory"), std::string::npos) << messages[0];
    EXPECT_TRUE(table.entryDone) << "the entry still ends";
}

TEST_F(InitialsEntryTest, BackBlanksAndMovesLeft)
{
    // A fresh entry is in typing mode, where S would be entered as a letter; the strum bar
    // switches to choosing.
    Step(SDL_SCANCODE_DOWN); // choosing with the strum bar: S is Back
    Step(SDL_SCANCODE_S);    // Back at cursor 0
    EXPECT_EQ(Text(), " ");
    EXPECT_EQ(TheInitialsEntry().cursor, 0);
    Step(SDL_SCANCODE_UP); // a space is not a letter: going up it becomes Z
    EXPECT_EQ(Text(), "Z");
    Step(SDL_SCANCODE_A);
    Step(SDL_SCANCODE_A);
    // Confirm also accepts a place still at "_", so blanks can be passed over.
    EXPECT_EQ(Text(), "Z__");
    Step(SDL_SCANCODE_S);
    EXPECT_EQ(Text(), "Z_ ");
    EXPECT_EQ(TheInitialsEntry().cursor, 1);
    Step(SDL_SCANCODE_S);
    // Back blanks the place it leaves, moves left and resets the place it reaches to "_", which is
    // how the Z is lost. At cursor 0 it only blanks.
    EXPECT_EQ(Text(), "_  ");
    EXPECT_EQ(TheInitialsEntry().cursor, 0);
    Step(SDL_SCANCODE_DOWN);
    Step(SDL_SCANCODE_RETURN);
    // Places blanked by Back are stored as spaces; they are not trimmed.
    EXPECT_EQ(table.Entry(0).initials, "A  ");
}

TEST_F(InitialsEntryTest, TypedLettersTakeThePlaceAndAAndSTypeUntilTheStrumBarChooses)
{
    struct Move {
        SDL_Scancode key;
        const char* text;
        int cursor;
    };
    struct Entry {
        const char* name;
        std::vector<Move> moves;
        const char* stored; // after Enter
    };
    const Entry entries[] = {
        {"the keys of Select and Back type",
         {{SDL_SCANCODE_S, "S_", 1}, {SDL_SCANCODE_A, "SA_", 2}, {SDL_SCANCODE_M, "SAM", 2}}, "SAM"},
        {"initials of A and S alone", {{SDL_SCANCODE_A, "A_", 1}, {SDL_SCANCODE_S, "AS_", 2}, {SDL_SCANCODE_A, "ASA", 2}}, "ASA"},
        {"typing, choosing and typing again",
         {{SDL_SCANCODE_B, "B_", 1},
          {SDL_SCANCODE_O, "BO_", 2},
          {SDL_SCANCODE_B, "BOB", 2},         // the last place takes the letter and stays
          {SDL_SCANCODE_BACKSPACE, "B_ ", 1}, // backspace is Back
          {SDL_SCANCODE_X, "BX_", 2},
          {SDL_SCANCODE_DOWN, "BXA", 2},      // the strum bar chooses: A and S are Select and Back again
          {SDL_SCANCODE_A, "BXA", 2},         // Select at the last place changes nothing
          {SDL_SCANCODE_S, "B_ ", 1},         // Back
          {SDL_SCANCODE_D, "BD_", 2},         // a letter typed: typing again
          {SDL_SCANCODE_S, "BDS", 2}},
         "BDS"},
        {"Escape erases", {{SDL_SCANCODE_M, "M_", 1}, {SDL_SCANCODE_ESCAPE, "_ ", 0}, {SDL_SCANCODE_K, "K_", 1}}, "K_"},
        {"chosen with the strum bar alone", {{SDL_SCANCODE_DOWN, "A", 0}, {SDL_SCANCODE_A, "A_", 1}, {SDL_SCANCODE_DOWN, "AA", 1}}, "AA"},
        {"the next entry starts typing", {{SDL_SCANCODE_S, "S_", 1}}, "S_"},
    };
    uint32_t entryScore = 1000;
    for (const Entry& entry : entries) {
        // This resets the typing mode along with the text and cursor. The last row depends on it:
        // S must type again although the row before ended by choosing.
        TheInitialsEntry() = InitialsEntry{};
        // Each score is one higher than the last, so the new entry lands at Entry(0) even once the
        // table is full: the sixth, 1006, pushes out 1001.
        score = ++entryScore;
        for (const Move& move : entry.moves) {
            // No letter ends the entry, not even one typed at the last place.
            EXPECT_FALSE(Step(move.key));
            EXPECT_EQ(Text(), move.text) << entry.name << ": " << SDL_GetScancodeName(move.key);
            EXPECT_EQ(TheInitialsEntry().cursor, move.cursor) << entry.name << ": " << SDL_GetScancodeName(move.key);
        }
        EXPECT_TRUE(Step(SDL_SCANCODE_RETURN)) << entry.name;
        // The text is stored as it stands, whether short ("AA") or with an unfilled place ("K_").
        EXPECT_EQ(table.Entry(0).initials, entry.stored) << entry.name;
    }
}

TEST(HighScoresDrawing, PromptAndTableAtTheirPlaces)
{
    REQUIRE_GL_CONTEXT();
    // The final 0 keeps a value already set in the environment. It comes before Create so that the
    // font lookup can see it.
    setenv("FONTCONFIG_FILE", BARDWYN_FONTS_CONF, 0);
    CFont::Instance().Create("Tahoma", 14, 0);
    SetPixelProjection(800, 600);
    glDisable(GL_TEXTURE_2D);
    // Black ground and white text let a pixel's red value alone tell ink from background.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);

    CHighScores table;
    table.Insert("MMM", 888);
    table.DrawTable();
    // Ink left of the baseline of each row at x 300 and x 480, nothing between the columns.
    auto inkIn = [](int x0, int x1, int y0, int y1) {
        int ink = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ink += testsupport::ReadPixel(x, y).r > 128 ? 1 : 0;
        return ink;
    };
    for (int row = 0; row < 5; ++row) {
        // Rows are 30 pixels apart, with baselines from 290 to 410; each box covers the 12 pixels
        // above its baseline. The unused entries are drawn too, as AAA and 0, so all five rows
        // must show ink.
        const int baseline = 290 + 30 * row;
        EXPECT_GT(inkIn(300, 340, baseline - 12, baseline), 0) << "initials of row " << row;
        EXPECT_GT(inkIn(480, 500, baseline - 12, baseline), 0) << "score of row " << row;
        EXPECT_EQ(inkIn(360, 470, baseline - 12, baseline), 0) << row;
    }
    // The strip ends at 265 and the first row's box starts at 278, so ink found here belongs to
    // the prompt and not to the table.
    EXPECT_EQ(inkIn(300, 500, 240, 265), 0) << "no prompt drawn yet";
    table.DrawInitialsPrompt();
    EXPECT_GT(inkIn(300, 420, 248, 260), 0);
}

} // namespace
