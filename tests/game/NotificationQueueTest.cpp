/*
 * Pushes two popups and checks that they leave one at a time, the second standing at its start
 * offset until the first has gone, after a time set by elapsed seconds rather than by the number
 * of frames.
 */
#include "game/NotificationQueue.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

namespace {

// From -2.0 at 1.2 a second the front passes 3.0 after about 4.17 s, at any frame rate.
TEST(NotificationQueue, FrontEntryRisesForFourSecondsAtAnyFrameRateAndTheNextWaits)
{
    REQUIRE_GL_CONTEXT();
    CNotificationQueue& queue = CNotificationQueue::Instance();
    for (const float frameSeconds : {1.0f / 60.0f, 1.0f / 15.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(frameSeconds);
        queue.Clear();
        queue.Push(kPopupLowHealth);
        queue.Push(kPopupPartyDead);
        int frames = 0;
        while (!queue.Entries().empty() && queue.Entries().front().picture == kPopupLowHealth && frames < 10000) {
            queue.Draw(frameSeconds);
            ++frames;
            ASSERT_FLOAT_EQ(queue.Entries().back().offset, CNotificationQueue::kStartOffset) << "only the front moves";
        }
        // An entry can go only at the end of a whole frame, so the time may miss 4.17 s by one
        // frame.
        EXPECT_NEAR(frames * frameSeconds, 5.0f / 1.2f, frameSeconds + 1e-3f);
        ASSERT_EQ(queue.Entries().size(), 1u);
        EXPECT_EQ(queue.Entries().front().picture, kPopupPartyDead);
    }

    queue.Clear();
    EXPECT_TRUE(queue.Entries().empty());
    EXPECT_EQ(queue.Picture(0), 0u);
}

} // namespace
