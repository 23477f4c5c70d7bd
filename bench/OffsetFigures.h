#pragma once
// The median and the largest size of a set of signed offsets, as the timing benchmarks print them.
#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

struct OffsetFigures {
    double median = 0.0; // signed
    double worst = 0.0;  // the largest size
};

inline OffsetFigures SummariseOffsets(std::vector<double> offsets)
{
    OffsetFigures figures;
    if (offsets.empty())
        return figures;
    std::sort(offsets.begin(), offsets.end());
    figures.median = offsets[offsets.size() / 2];
    figures.worst = std::max(std::fabs(offsets.front()), std::fabs(offsets.back()));
    return figures;
}

} // namespace bench
