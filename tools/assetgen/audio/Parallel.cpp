/*
 * Threads draw job indices from one shared counter, so jobs are taken in list order but may finish
 * in any; a job that throws does not stop the rest.
 */
#include "audio/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace audio {

void RunInParallel(const std::vector<std::function<void()>>& jobs)
{
    constexpr unsigned kMaxThreads = 8; // the build shares the machine
    // hardware_concurrency may return 0 when unknown; the clamp then still starts one thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i]();
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(work);
    // Joining first makes it fine to read failure without the lock.
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace audio
