#pragma once
// Runs independent jobs (one file each) on a few threads. Each job owns its output, so the
// files are the same whatever the order the jobs finish in. The first exception thrown by a
// job is rethrown after all jobs have ended.
#include <functional>
#include <vector>

void RunJobs(const std::vector<std::function<void()>>& jobs);
