#include "game/NotificationQueue.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

namespace {

TEST(NotificationQueue, FrontEntryTravelsTwoHundredFiftyFramesAndTheNextWaits)
{
    REQUIRE_GL_CONTEXT();
    CNotificationQueue& queue = CNotificationQueue::Instance();
    queue.Clear();
    queue.Push(kPopupLowHealth);
    queue.Push(kPopupPartyDead);

    int frames = 0;
    while (!queue.Entries().empty() && queue.Entries().front().picture == kPopupLowHealth) {
        queue.Draw();
        ++frames;
        ASSERT_FLOAT_EQ(queue.Entries().back().offset, CNotificationQueue::kStartOffset) << "only the front moves";
    }
    // From -2.0 in steps of 0.02 the front passes 3.0 on its 251st step: 250 frames shown.
    EXPECT_EQ(frames, 251);
    ASSERT_EQ(queue.Entries().size(), 1u);
    EXPECT_EQ(queue.Entries().front().picture, kPopupPartyDead);

    queue.Clear();
    EXPECT_TRUE(queue.Entries().empty());
    EXPECT_EQ(queue.Picture(0), 0u);
}

} // namespace
