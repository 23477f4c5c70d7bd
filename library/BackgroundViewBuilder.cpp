/*
 * Runs a single worker thread that builds browser views, frees discarded lists and sorts ahead
 * when idle. The main thread leaves work in pending or released and wakes the worker, which puts a
 * finished view into built for TakeBuilt to collect. One mutex guards these shared fields, and the
 * worker lets go of it during the slow work, so callers wait only briefly.
 */
#include "library/BackgroundViewBuilder.h"

#include <chrono>
#include <malloc.h>
#include <utility>

namespace library {

namespace {
constexpr auto kIdleBeforeSortingAhead = std::chrono::seconds(1);
}

CBackgroundViewBuilder::CBackgroundViewBuilder() : worker([this] { Run(); }) {}

// A build already under way is finished before the join returns, while a request not yet begun is
// dropped.
CBackgroundViewBuilder::~CBackgroundViewBuilder()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void CBackgroundViewBuilder::Request(ViewRequest request)
{
    // Handed to the worker so that a large list is not freed here, on the caller's thread and
    // under the lock.
    std::shared_ptr<const void> replaced;
    {
        std::lock_guard lock(mutex);
        if (pending) {
            // A list of songs this request does not carry is the one it builds on.
            if (!request.songs)
                request.songs = std::move(pending->songs);
            else
                replaced = std::move(pending->songs);
        }
        pending = std::move(request);
        if (replaced)
            released.push_back(std::move(replaced));
    }
    wake.notify_all();
}

std::shared_ptr<const BrowserView> CBackgroundViewBuilder::TakeBuilt()
{
    std::lock_guard lock(mutex);
    return std::exchange(built, nullptr);
}

// Only the reference given is dropped on the worker. If the caller keeps a copy, the list lives on
// and may end up being freed by the caller after all.
void CBackgroundViewBuilder::Release(std::shared_ptr<const void> unused)
{
    if (!unused)
        return;
    {
        std::lock_guard lock(mutex);
        released.push_back(std::move(unused));
    }
    wake.notify_all();
}

// Returns at once when nothing was asked. The view still has to be fetched with TakeBuilt.
void CBackgroundViewBuilder::WaitBuilt()
{
    std::unique_lock lock(mutex);
    builtSignal.wait(lock, [&] { return !pending && !building; });
}

void CBackgroundViewBuilder::Run()
{
    std::unique_lock lock(mutex);
    const auto asked = [&] { return stopping || pending || !released.empty(); };
    bool sortedAhead = false;
    bool freedSinceTrim = false;
    while (!stopping) {
        if (!released.empty()) {
            std::vector<std::shared_ptr<const void>> freeing = std::exchange(released, {});
            lock.unlock();
            freeing.clear();
            lock.lock();
            freedSinceTrim = true;
        } else if (pending) {
            ViewRequest request = std::move(*pending);
            pending.reset();
            building = true;
            lock.unlock();
            std::shared_ptr<const BrowserView> view = builder.Build(request);
            // Drops the request's references before the lock is taken again, so that freeing them
            // holds up nobody.
            request = {};
            lock.lock();
            std::shared_ptr<const void> replaced = std::exchange(built, std::move(view));
            building = false;
            sortedAhead = false;
            builtSignal.notify_all();
            if (replaced)
                released.push_back(std::move(replaced));
        } else if (sortedAhead) {
            wake.wait(lock, asked);
        } else if (!wake.wait_for(lock, kIdleBeforeSortingAhead, asked)) {
            if (std::exchange(freedSinceTrim, false)) {
                lock.unlock();
                malloc_trim(0); // the lists freed here go back to the system
                lock.lock();
            }
            // Sorts one step at a time and looks for new work between steps, so a request waits
            // for one step at most. SortAhead returns false once nothing is left to sort.
            while (!sortedAhead && !asked()) {
                lock.unlock();
                sortedAhead = !builder.SortAhead();
                lock.lock();
            }
        }
    }
}

} // namespace library
