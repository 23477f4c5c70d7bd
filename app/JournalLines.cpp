/*
 * Splits a text into lines and words that are views into the caller's buffer, so the text must
 * outlive the reader. Next moves one cursor, rest, forward and sets line, words and number
 * together.
 */
#include "app/JournalLines.h"

#include <algorithm>
#include <cctype>

std::vector<std::string_view> JournalWords(std::string_view line)
{
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        const size_t start = at;
        while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool CJournalLines::Next()
{
    while (!rest.empty() && fault.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        line = rest.substr(0, end);
        // The last line may lack a line break, so the step past it is capped: remove_prefix beyond
        // the size is undefined.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        ++number;
        if (line.size() > kLongestLine) {
            fault = "line " + std::to_string(number) + ": longer than " + std::to_string(kLongestLine) + " characters";
            break;
        }
        words = JournalWords(line);
        if (!words.empty())
            return true;
    }
    line = {};
    words.clear();
    return false;
}
