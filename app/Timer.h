#pragma once
// A stopwatch over the performance counter. Plain value; each thread uses its own.
#include <cstdint>

class CTimer {
public:
    // Reads the frequency and starts the stopwatch.
    void Start();
    // Seconds since Start, without restarting.
    double GetElapsedSeconds() const;

private:
    int64_t frequency = 1;
    int64_t start = 0;
};
