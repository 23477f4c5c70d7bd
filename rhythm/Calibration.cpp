/*
 * Turns a player's strums against a steady click track into one latency figure in milliseconds.
 * Start clears the session, TakeDueClicks notes when each click is handed out, Strum collects the
 * strums, and Finished ends the run and passes both lists to MeasureOffset. Distances count from
 * the moments in givenAt, not from the scheduled times, so due clicks must be taken before
 * Finished closes the session.
 */
#include "rhythm/Calibration.h"

#include <algorithm>
#include <cmath>

namespace {

double Median(std::vector<double> values)
{
    // Sorting the by-value copy leaves the caller's order alone. The list must hold at least one
    // value, as both branches index into it.
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

constexpr double kMadToDeviation = 1.4826; // a normal distribution's MAD times this is its deviation
constexpr double kSmallestOutlierMs = 15.0;

} // namespace

CalibrationResult MeasureOffset(const std::vector<double>& clickSeconds, const std::vector<double>& strumSeconds,
                                double clickPeriodSeconds)
{
    CalibrationResult result;
    std::vector<double> distances;
    for (double strum : strumSeconds) {
        double nearest = 0.0;
        bool found = false;
        for (double click : clickSeconds)
            if (!found || std::fabs(strum - click) < std::fabs(nearest)) {
                nearest = strum - click;
                found = true;
            }
        if (found && std::fabs(nearest) < 0.5 * clickPeriodSeconds)
            distances.push_back(nearest * 1000.0);
        else
            ++result.dropped;
    }
    if (distances.empty())
        return result;

    const double median = Median(distances);
    std::vector<double> deviations;
    for (double distance : distances)
        deviations.push_back(std::fabs(distance - median));
    // Distances of 18, 20, 22, 24 and 90 have median 22 and median deviation 2. As 3 * 1.4826 * 2
    // is about 8.9, the 15 ms floor applies, 90 is dropped and the offset becomes 21.
    const double limit = std::max(3.0 * kMadToDeviation * Median(deviations), kSmallestOutlierMs);
    std::vector<double> kept;
    for (double distance : distances)
        if (std::fabs(distance - median) <= limit)
            kept.push_back(distance);
    result.dropped += static_cast<int>(distances.size() - kept.size());
    result.used = static_cast<int>(kept.size());
    // At least half of the deviations are no larger than their median, so kept is not empty and
    // the division below is defined.
    result.offsetMs = Median(kept);
    double squares = 0.0;
    for (double distance : kept)
        squares += (distance - result.offsetMs) * (distance - result.offsetMs);
    result.spreadMs = std::sqrt(squares / static_cast<double>(kept.size()));
    result.valid = result.used >= CCalibrationSession::kMinimumStrums;
    return result;
}

void CCalibrationSession::Start(double now)
{
    start = now;
    clicksGiven = 0;
    givenAt.clear();
    running = true;
    strums.clear();
    result = CalibrationResult();
}

int CCalibrationSession::TakeDueClicks(double now)
{
    int due = 0;
    // A slow frame can owe several clicks: with start 0 and now 2.1, those of 1.0, 1.5 and 2.0 are
    // all stamped 2.1.
    while (running && clicksGiven < kClickCount && ClickTime(clicksGiven) <= now) {
        ++clicksGiven;
        givenAt.push_back(now);
        ++due;
    }
    return due;
}

double CCalibrationSession::SinceLastClick(double now) const
{
    return givenAt.empty() ? -1.0 : now - givenAt.back();
}

void CCalibrationSession::Strum(double at)
{
    if (running)
        strums.push_back(at);
}

float CCalibrationSession::Progress(double now) const
{
    const double length = kLeadInSeconds + kClickCount * kClickPeriodSeconds;
    return static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0));
}

bool CCalibrationSession::Finished(double now)
{
    // The last click is due 10.5 s after Start, so the session closes at 10.75 s.
    if (running && now >= ClickTime(kClickCount - 1) + 0.5 * kClickPeriodSeconds) {
        running = false;
        result = MeasureOffset(givenAt, strums, kClickPeriodSeconds);
    }
    return !running;
}
