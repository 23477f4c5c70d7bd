#pragma once
// What the kernel says of this process, for the benchmarks' memory figures.
#include <fstream>
#include <string>

// A field of /proc/self/status in megabytes (VmRSS, VmHWM, RssAnon, RssFile); 0 when absent.
inline double StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string wanted = std::string(field) + ":";
    std::string key;
    double kilobytes = 0;
    while (status >> key) {
        if (key == wanted) {
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}
