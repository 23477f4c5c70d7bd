#pragma once
// Builds the browser's views on a worker thread, so that sorting, searching and taking up the
// scan's songs never hold up a frame: the main thread asks for a view and takes it up when it
// is built, showing the last one meanwhile. Only the newest request is built. After a second
// with nothing asked, the other sort fields are sorted ahead. Lists the main thread no longer
// shows are let go of here too, since freeing 50,000 songs takes a frame's time.
#include "library/SongBrowserView.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace library {

class CBackgroundViewBuilder {
public:
    CBackgroundViewBuilder();
    ~CBackgroundViewBuilder();
    CBackgroundViewBuilder(const CBackgroundViewBuilder&) = delete;
    CBackgroundViewBuilder& operator=(const CBackgroundViewBuilder&) = delete;

    // Replaces a request not yet begun.
    void Request(ViewRequest request);
    // The newest view built since the last call; null when there is none.
    std::shared_ptr<const BrowserView> TakeBuilt();
    // Frees what is given on the worker thread.
    void Release(std::shared_ptr<const void> unused);
    // Waits until the last request's view is built.
    void WaitBuilt();

private:
    void Run();

    CViewBuilder builder; // the worker thread's alone
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable builtSignal;
    std::optional<ViewRequest> pending;
    bool building = false;
    bool stopping = false;
    std::shared_ptr<const BrowserView> built;
    std::vector<std::shared_ptr<const void>> released;
    std::thread worker;
};

} // namespace library
