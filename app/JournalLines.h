#pragma once
// The lines of a journal text (an input journal or a replay), read one at a time and never
// beyond the text: each line's number, its text and its words. Blank lines and text after '#'
// hold no words and are passed over. A line longer than any journal writes ends the reading
// with a fault, so a damaged file costs no more than its size.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The white-space-separated words of a journal line, without its comment.
std::vector<std::string_view> JournalWords(std::string_view line);

class CJournalLines {
public:
    static constexpr size_t kLongestLine = 8192; // a song folder's path with room to spare

    explicit CJournalLines(std::string_view text) : rest(text) {}

    // On to the next line with words; false at the end of the text, or at a line too long
    // (then Fault says so).
    bool Next();
    int Number() const { return number; }
    // The whole line as it stands, comment and all (without its line break).
    std::string_view Line() const { return line; }
    const std::vector<std::string_view>& Words() const { return words; }
    // "line N: ..." when the reading stopped at a line it refuses; empty otherwise.
    const std::string& Fault() const { return fault; }

private:
    std::string_view rest;
    std::string_view line;
    std::vector<std::string_view> words;
    int number = 0;
    std::string fault;
};
