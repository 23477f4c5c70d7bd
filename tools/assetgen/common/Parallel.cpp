/*
 * Runs the jobs on at most eight threads, the calling one included, each taking the next index
 * from a shared counter until none is left. A job that throws does not stop the others.
 */
#include "common/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

void RunJobs(const std::vector<std::function<void()>>& jobs)
{
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i]();
            } catch (...) {
                std::lock_guard lock(failureMutex);
                // Keeps the first exception and drops later ones. Catching here matters, as an
                // exception leaving a thread's function would end the program.
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0; the caller then runs all jobs alone.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < count; ++i)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}
