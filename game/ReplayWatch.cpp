/*
 * Hands a recorded run back piece by piece as song time advances. Inputs, spells and pauses each
 * have their own cursor, which these methods only move forward, so the lists must be in time
 * order. PlayUntil returns everything due at once; the two Take methods give at most one item per
 * call.
 */
#include "game/ReplayWatch.h"

#include <algorithm>
#include <iterator>

namespace {

// The lane a replay's key names; -1 for the strum and other keys.
int LaneOfKey(DikCode key)
{
    const auto* found = std::find(std::begin(kReplayLaneKeys), std::end(kReplayLaneKeys), key);
    return found == std::end(kReplayLaneKeys) ? -1 : static_cast<int>(found - std::begin(kReplayLaneKeys));
}

} // namespace

std::vector<TimedPlayEvent> CReplayWatch::PlayUntil(double songTime)
{
    std::vector<TimedPlayEvent> due;
    for (; nextInput < run.inputs.size() && run.inputs[nextInput].songTime <= songTime; ++nextInput) {
        const ReplayInput& input = run.inputs[nextInput];
        const int lane = LaneOfKey(input.key);
        if (input.key == kReplayStrumKey) {
            if (input.action != ReplayInput::kUp)
                due.push_back({{PlayEvent::kStrum, 0, 0}, input.songTime});
        } else if (lane >= 0) {
            // An action that is neither kDown nor kUp passes both tests and yields a press and a
            // release at the same time.
            if (input.action != ReplayInput::kUp)
                due.push_back({{PlayEvent::kFretDown, lane, 0}, input.songTime});
            if (input.action != ReplayInput::kDown)
                due.push_back({{PlayEvent::kFretUp, lane, 0}, input.songTime});
        }
    }
    return due;
}

int CReplayWatch::TakeSpellDue(double judgedUntil)
{
    // Zero means no spell is due; the cursor then stays put.
    if (nextSpell >= run.spells.size() || run.spells[nextSpell].songTime > judgedUntil)
        return 0;
    return run.spells[nextSpell++].spell;
}

std::optional<double> CReplayWatch::TakePauseDue(double judgedUntil)
{
    if (nextPause >= run.pauses.size() || run.pauses[nextPause].songTime > judgedUntil)
        return std::nullopt;
    // The recorded length is limited to the shown range, so a very long pause does not hold up the
    // watcher.
    return std::clamp(run.pauses[nextPause++].seconds, kShortestShownPause, kLongestShownPause);
}
