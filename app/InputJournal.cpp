#include "app/InputJournal.h"

#include "input/KeyNames.h"
#include "input/KeyTranslation.h"
#include "platform/InputInjection.h"

#include <algorithm>
#include <cctype>
#include <charconv>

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

void CInputJournal::Add(int64_t frame, DikCode key, bool down) { entries.push_back({frame, key, down}); }

void CInputJournal::Tap(int64_t frame, DikCode key, int holdFrames)
{
    Add(frame, key, true);
    Add(frame + std::max(1, holdFrames), key, false);
}

void CInputJournal::PushDue(int64_t frame)
{
    for (const Entry& entry : entries)
        if (entry.frame <= frame)
            platform::PushKeyEvent(KeyFromDik(entry.key), entry.down);
    std::erase_if(entries, [frame](const Entry& entry) { return entry.frame <= frame; });
}

int64_t CInputJournal::LastFrame() const
{
    int64_t last = -1;
    for (const Entry& entry : entries)
        last = std::max(last, entry.frame);
    return last;
}

std::optional<CInputJournal> CInputJournal::Parse(std::string_view text, std::string& error)
{
    CInputJournal journal;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const std::vector<std::string_view> words = JournalWords(line);
        if (words.empty())
            continue;
        int64_t frame = -1;
        const auto [rest, failure] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), frame);
        const std::optional<DikCode> key = words.size() > 1 ? KeyNamed(words[1]) : std::nullopt;
        const bool tap = words.size() == 2;
        const bool down = words.size() == 3 && words[2] == "down";
        const bool up = words.size() == 3 && words[2] == "up";
        if (failure != std::errc{} || rest != words[0].data() + words[0].size() || frame < 0 || !key ||
            !(tap || down || up)) {
            error = "line " + std::to_string(lineNumber) + ": expected FRAME KEY [down|up]";
            return std::nullopt;
        }
        if (tap)
            journal.Tap(frame, *key);
        else
            journal.Add(frame, *key, down);
    }
    return journal;
}
