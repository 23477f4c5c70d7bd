/*
 * Keeps timed key presses and releases in a list that Add and Tap fill from code, Parse fills from
 * text, and PushDue drains as the frames come round. Parse gives a whole journal or none: one bad
 * line discards those before it.
 */
#include "app/InputJournal.h"

#include "app/JournalLines.h"
#include "input/KeyNames.h"
#include "input/KeyTranslation.h"
#include "platform/InputInjection.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {
// A tap's release, kTapFrames after its press, must be a frame too.
constexpr int64_t kLastFrame = std::numeric_limits<int64_t>::max() - CInputJournal::kTapFrames;
} // namespace

void CInputJournal::Add(int64_t frame, DikCode key, bool down) { entries.push_back({frame, key, down}); }

void CInputJournal::Tap(int64_t frame, DikCode key, int holdFrames)
{
    Add(frame, key, true);
    // A hold of 0 or less still lasts one frame, so press and release do not fall together.
    Add(frame + std::max(1, holdFrames), key, false);
}

void CInputJournal::PushDue(int64_t frame)
{
    // Entries stand in the order added, not by frame, so the whole list is scanned. Removing them
    // afterwards keeps any from being pushed twice.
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
    CJournalLines lines(text);
    while (lines.Next()) {
        const std::vector<std::string_view>& words = lines.Words();
        int64_t frame = -1;
        const auto [rest, failure] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), frame);
        const std::optional<DikCode> key = KeyNamed(words.size() > 1 ? words[1] : std::string_view());
        const bool tap = words.size() == 2;
        const bool down = words.size() == 3 && words[2] == "down";
        const bool up = words.size() == 3 && words[2] == "up";
        // The number must fill the first word, so "12x" is refused. The upper limit keeps the
        // release frame that Tap adds from overflowing.
        if (failure != std::errc{} || rest != words[0].data() + words[0].size() || frame < 0 || frame > kLastFrame ||
            !key || !(tap || down || up)) {
            error = "line " + std::to_string(lines.Number()) + ": expected FRAME KEY [down|up]";
            return std::nullopt;
        }
        if (tap)
            journal.Tap(frame, *key);
        else
            journal.Add(frame, *key, down);
    }
    // The loop also ends when the reader meets a fault, so running out of lines is not yet
    // success.
    if (!lines.Fault().empty()) {
        error = lines.Fault();
        return std::nullopt;
    }
    return journal;
}
