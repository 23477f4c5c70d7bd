#include "rhythm/HighScores.h"

#include "input/Guitar.h"
#include "media/Font.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "rhythm/SongChart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr size_t kInitialsField = 128;

uint32_t ReadUint32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The next letter up or down the alphabet from c, as the strum bar spells it: anything that is
// not a letter turns into Z going up and into A or Z going down, and the alphabet wraps.
char PreviousLetter(unsigned char c)
{
    if (c < 'B')
        return 'Z';
    --c;
    return c > 'Z' ? 'A' : static_cast<char>(c);
}

char NextLetter(unsigned char c)
{
    if (c <= 63 || c >= 127)
        return 'Z';
    ++c;
    return c > 'Z' ? 'A' : static_cast<char>(c);
}

// The accuracy file beside a high-score file.
std::string AccuracyFileName(std::string_view path) { return SongFileName(path, "acc"); }

} // namespace

InitialsEntry& TheInitialsEntry()
{
    static InitialsEntry entry;
    return entry;
}

CHighScores::CHighScores() { Clear(); }

void CHighScores::Clear()
{
    for (HighScoreEntry& entry : entries)
        entry = {"AAA", 0};
    std::memset(fileName, 0, sizeof fileName);
    typing = true;
}

void CHighScores::Load(const char* path)
{
    std::memset(fileName, 0, sizeof fileName);
    if (!path || std::strlen(path) > kMaxPathLength)
        return; // cutting it would name another file
    std::memcpy(fileName, path, std::strlen(path));

    std::FILE* file = platform::OpenFile(fileName, "rb");
    if (!file)
        return;
    unsigned char bytes[kFileBytes];
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    for (int i = 0; i < kEntryCount; ++i) {
        const size_t offset = static_cast<size_t>(i) * kRecordBytes;
        if (offset + kRecordBytes > got)
            break;
        const char* field = reinterpret_cast<const char*>(bytes + offset + 4);
        entries[i].score = ReadUint32(bytes + offset);
        entries[i].initials.assign(field, strnlen(field, kInitialsField - 1));
        entries[i].accuracy = -1.0f;
    }
    LoadAccuracies(AccuracyFileName(fileName));
}

void CHighScores::LoadAccuracies(const std::string& path)
{
    constexpr size_t kLargest = 1024; // five short lines
    std::vector<unsigned char> bytes;
    if (path.empty() || !platform::ReadWholeFile(path, bytes, kLargest))
        return;
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    // A line belongs to its entry only while the scores agree: a table saved by a game that
    // kept no accuracies is not given the figures of another run.
    for (HighScoreEntry& entry : entries) {
        const size_t end = std::min(text.find('\n', at), text.size());
        unsigned long score = 0;
        float accuracy = -1.0f;
        if (std::sscanf(text.substr(at, end - at).c_str(), "%lu %f", &score, &accuracy) == 2 && score == entry.score &&
            accuracy >= 0.0f && accuracy <= 100.0f)
            entry.accuracy = accuracy;
        if (end >= text.size())
            break;
        at = end + 1;
    }
}

bool CHighScores::Save(const char* path, std::string* why) const
{
    if (!path || path[0] == '\0') {
        if (why)
            *why = "the song has no high-score file";
        return false;
    }
    unsigned char bytes[kFileBytes] = {};
    for (int i = 0; i < kEntryCount; ++i) {
        unsigned char* record = bytes + static_cast<size_t>(i) * kRecordBytes;
        for (int shift = 0; shift < 32; shift += 8)
            *record++ = static_cast<unsigned char>(entries[i].score >> shift);
        // The field keeps its terminator; the bytes after it stay zero.
        std::memcpy(record, entries[i].initials.data(), std::min(entries[i].initials.size(), kInitialsField - 1));
    }
    if (!platform::WriteFileAtomically(path, bytes, sizeof bytes, why))
        return false;
    std::string accuracies;
    for (const HighScoreEntry& entry : entries) {
        char line[48];
        if (entry.accuracy >= 0.0f)
            std::snprintf(line, sizeof line, "%u %.1f\n", entry.score, entry.accuracy);
        else
            std::snprintf(line, sizeof line, "%u -\n", entry.score);
        accuracies += line;
    }
    return platform::WriteFileAtomically(AccuracyFileName(path), accuracies.data(), accuracies.size(), why);
}

void CHighScores::Insert(const char* initials, uint32_t score, float accuracy)
{
    // The lowest entry goes, wherever a file left it: any score that qualifies is stored.
    HighScoreEntry* lowest = &entries[kEntryCount - 1];
    for (HighScoreEntry& entry : entries)
        if (entry.score < lowest->score)
            lowest = &entry;
    if (score <= lowest->score)
        return;
    *lowest = {initials, score, accuracy};
    Sort();
}

void CHighScores::Sort()
{
    for (int i = 0; i < kEntryCount; ++i)
        for (int j = 0; j < kEntryCount; ++j)
            if (entries[i].score > entries[j].score)
                std::swap(entries[i], entries[j]);
}

bool CHighScores::IsNewHighScore(uint32_t score)
{
    for (const HighScoreEntry& entry : entries) {
        if (score > entry.score) {
            entryDone = false;
            return true;
        }
    }
    entryDone = true;
    return false;
}

bool CHighScores::EnterInitials(uint32_t score, float accuracy)
{
    CGuitar& guitar = CGuitar::Instance();
    InitialsEntry& entry = TheInitialsEntry();
    char* text = entry.text;
    int& cursor = entry.cursor;

    // Typed letters take the place and move on, as a chosen letter and Confirm would. While the
    // player types (from the entry's start, or since the last letter typed), every letter
    // types, the keyboard's Select and Back (A and S) too; a strum, or Select or Back on the
    // guitar, hands A and S back to choosing. Backspace and Escape erase as Back does.
    const std::string typed =
        guitar.TypedLetters(typing ? CGuitar::LetterKeys::All : CGuitar::LetterKeys::ExceptMenuControls);
    for (const char letter : typed) {
        text[cursor] = letter;
        if (cursor < 2) {
            ++cursor;
            text[cursor] = '_';
        }
    }
    if (!typed.empty())
        typing = true;
    const bool confirm = guitar.Confirm();
    if (confirm && cursor < 2) {
        ++cursor;
        text[cursor] = '_';
    }
    const bool back = guitar.Back();
    if (back || guitar.EraseTyped()) {
        text[cursor] = ' ';
        if (cursor > 0) {
            --cursor;
            text[cursor] = '_';
        }
    }
    const bool strumUp = guitar.StrumUp(), strumDown = guitar.StrumDown();
    if (strumUp)
        text[cursor] = PreviousLetter(static_cast<unsigned char>(text[cursor]));
    if (strumDown)
        text[cursor] = NextLetter(static_cast<unsigned char>(text[cursor]));
    if (confirm || back || strumUp || strumDown)
        typing = false;
    if (guitar.Start()) {
        Insert(text, score, accuracy);
        std::string why;
        if (!Save(fileName, &why))
            platform::ShowMessageBox("Your score could not be saved to " + std::string(fileName) + ": " + why + ".",
                                     "Not saved", platform::MessageIcon::Warning);
        cursor = 0;
        entryDone = true;
        typing = true; // the next entry starts typing again
        return true;
    }
    return false;
}

void CHighScores::DrawInitialsPrompt() const
{
    char line[32];
    std::snprintf(line, sizeof line, "Your Initials: %s", TheInitialsEntry().text);
    CFont::Instance().Print(line, 300.0f, 260.0f);
}

void CHighScores::DrawTable() const
{
    for (int i = 0; i < kEntryCount; ++i) {
        const float y = 290.0f + 30.0f * static_cast<float>(i);
        CFont::Instance().Print(entries[i].initials.c_str(), 300.0f, y);
        const std::string score = std::to_string(entries[i].score);
        CFont::Instance().Print(score.c_str(), 480.0f, y);
    }
}

void CHighScores::DrawAccuracyColumn(float x) const
{
    for (int i = 0; i < kEntryCount; ++i) {
        char text[16] = "-";
        if (entries[i].accuracy >= 0.0f)
            std::snprintf(text, sizeof text, "%.1f%%", entries[i].accuracy);
        CFont::Instance().Print(text, x, 290.0f + 30.0f * static_cast<float>(i));
    }
}
