#pragma once
// Runs independent jobs on a few threads; the first exception a job throws is rethrown once
// all threads have finished.
#include <functional>
#include <vector>

namespace audio {

void RunInParallel(const std::vector<std::function<void()>>& jobs);

} // namespace audio
