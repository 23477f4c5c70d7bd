#pragma once
// The five best total scores of the current song with the players' initials, their file
// (five 132-byte records: uint32 score, then the initials NUL-terminated in a 128-byte
// field, 660 bytes in all), the initials entry run one step per frame by the score page,
// and the drawing of the prompt and the table. Scores are compared as unsigned numbers.
// Beside the file (same name, extension "acc") a text file keeps each entry's accuracy, one
// line "SCORE PERCENT" per entry in table order; the 660-byte file stays as it is.
#include <cstdint>
#include <string>

struct HighScoreEntry {
    std::string initials;
    uint32_t score = 0;
    float accuracy = -1.0f; // notes hit of all notes in per cent; below 0 when not known
};

// The initials being entered: up to three characters edited in place, and the cursor 0..2.
// Process-wide; both carry over from one entry to the next.
struct InitialsEntry {
    char text[4] = {'_', 0, 0, 0};
    int cursor = 0;
};
InitialsEntry& TheInitialsEntry();

class CHighScores {
public:
    static constexpr int kEntryCount = 5;
    static constexpr size_t kRecordBytes = 4 + 128;
    static constexpr size_t kFileBytes = kEntryCount * kRecordBytes;
    static constexpr size_t kMaxPathLength = 127;

    // Five entries ("AAA", 0).
    CHighScores();
    virtual ~CHighScores() = default;

    // Five entries ("AAA", 0) and no file name.
    void Clear();
    // Remembers path as the table's file and reads the entries it holds. A missing file leaves
    // the entries as they are; a record cut short by the end of the file keeps its entry, and
    // an initials field without a terminator gives its first 127 characters. A path longer than
    // 127 characters is refused: nothing is read and the table has no file to save to.
    void Load(const char* path);
    // Replaces the file with the five records (through a temporary file), and the accuracy
    // file beside it. False, with the reason in why, when a file could not be written (no
    // path is no file to write). A table kept elsewhere (a song folder's) saves its own way.
    virtual bool Save(const char* path, std::string* why = nullptr) const;
    // Puts the score in place of the last entry if it beats it, then sorts.
    void Insert(const char* initials, uint32_t score, float accuracy = -1.0f);
    // Descending by score.
    void Sort();
    // True when the score beats any entry; then an initials entry is pending (entryDone 0).
    bool IsNewHighScore(uint32_t score);
    // One frame of the initials entry with the guitar's Confirm, Back, StrumUp, StrumDown and
    // Start, and letters typed on the keyboard (each takes the place and moves on; Backspace
    // and Escape are Back). Every letter types, A and S included, until the player chooses
    // with the strum bar or the guitar's Confirm or Back; then the keyboard's Confirm and Back
    // keys are those again, until a letter is typed. True in the frame Start finishes it: the
    // score is inserted and the table saved; a message box tells the player when the save
    // failed, and why.
    bool EnterInitials(uint32_t score, float accuracy = -1.0f);

    // "Your Initials: ..." at (300, 260), and the table below it, in the caller's colour and
    // 2D view with the current font.
    void DrawInitialsPrompt() const;
    void DrawTable() const;
    // The accuracy of each entry at x, in the rows of the table ("-" where it is not known).
    void DrawAccuracyColumn(float x) const;

    const HighScoreEntry& Entry(int index) const { return entries[index]; }
    const char* FileName() const { return fileName; }

    bool entryDone = false; // no initials entry is running
    bool typing = true;     // the keyboard's letters all type in the initials entry

private:
    void LoadAccuracies(const std::string& path);

    char fileName[kMaxPathLength + 1] = {};
    HighScoreEntry entries[kEntryCount];
};
