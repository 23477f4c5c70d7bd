/*
 * Keeps key events in the order added and hands the due ones to the platform's key queue.
 */
#include "e2e/InputJournal.h"

#include "input/KeyTranslation.h"
#include "platform/InputInjection.h"

#include <algorithm>

void InputJournal::Add(int64_t frame, DikCode key, bool down) { entries.push_back({frame, key, down}); }

void InputJournal::Tap(int64_t frame, DikCode key, int holdFrames)
{
    Add(frame, key, true);
    // At least one frame apart, so a hold of 0 still releases at frame + 1.
    Add(frame + std::max(1, holdFrames), key, false);
}

void InputJournal::PushDue(int64_t frame)
{
    // Pushes first and erases afterwards, so each entry is sent once.
    for (const Entry& entry : entries)
        if (entry.frame <= frame)
            platform::PushKeyEvent(KeyFromDik(entry.key), entry.down);
    std::erase_if(entries, [frame](const Entry& entry) { return entry.frame <= frame; });
}

int64_t InputJournal::LastFrame() const
{
    int64_t last = -1;
    for (const Entry& entry : entries)
        last = std::max(last, entry.frame);
    return last;
}
