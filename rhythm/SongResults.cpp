/*
 * Tallies a run's hits, misses and held sustain against a chart split into sections. SetChart
 * sorts the sections, counts the notes into them and measures the sustain, then has StartRun zero
 * the run's counters, which the hit and miss calls add to during play. Chart notes, hits and
 * misses all find their section through SectionAt, which relies on a list that is sorted by start
 * and not empty. The free functions prepare what SetChart is given: section lists and a chart's
 * bar length.
 */
#include "rhythm/SongResults.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr int kBarsPerSection = 8;
// A note up to this much before a section's downbeat still belongs to it.
constexpr float kEarlyMs = 50.0f;
// More sections than this would not be told apart on the result strip: a longer song gets
// fewer, longer ones.
constexpr int kMostSections = 64;

} // namespace

std::vector<SongSection> SectionsOfEightBars(double barMs, float endMs)
{
    std::vector<SongSection> sections{{0.0f, "Bars 1-8"}};
    // Written as negated comparisons so that a NaN also ends here with the single section.
    if (!(barMs > 0.0) || !(endMs > 0.0f))
        return sections;
    int bars = kBarsPerSection;
    // With 2000 ms bars, eight bars last 16000 ms; a song of 1200000 ms would need 75 sections, so
    // bars doubles to 16 and 37.5 fit.
    while (endMs / (barMs * bars) > kMostSections)
        bars *= 2;
    // The quarter bar takes over for bars under 200 ms: a 100 ms bar starts its sections 25 ms
    // early, not 50.
    const double early = std::min<double>(kEarlyMs, 0.25 * barMs);
    // first is a 1-based bar number. With 2000 ms bars the second section has first = 9 and starts
    // at 8 * 2000 - 50 = 15950 ms.
    for (int first = 1 + bars; (first - 1) * barMs - early < endMs; first += bars) {
        const float start = static_cast<float>((first - 1) * barMs - early);
        sections.push_back({start, "Bars " + std::to_string(first) + "-" + std::to_string(first + bars - 1)});
    }
    if (bars != kBarsPerSection)
        sections.front().name = "Bars 1-" + std::to_string(bars);
    return sections;
}

double ChartHeaderBarMs(const unsigned char* header, size_t size)
{
    // strnlen stops at the first zero or at size, so the header needs no terminator.
    const std::string_view text(reinterpret_cast<const char*>(header), strnlen(reinterpret_cast<const char*>(header), size));
    constexpr std::string_view kKey = "bar ";
    for (size_t at = text.find(kKey); at != std::string_view::npos; at = text.find(kKey, at + 1)) {
        // The key must begin a word: the "bar " inside "sidebar " is passed over.
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != ';' && text[at - 1] != '(')
            continue;
        const char* first = text.data() + at + kKey.size();
        const char* last = text.data() + text.size();
        double value = 0.0;
        const auto [end, error] = std::from_chars(first, last, value);
        // from_chars also accepts "inf" and "nan", hence the finite test. A candidate that fails
        // here does not end the search; the next "bar " is tried.
        if (error == std::errc{} && std::string_view(end, static_cast<size_t>(last - end)).starts_with(" ms") &&
            std::isfinite(value) && value > 0.0)
            return value;
    }
    return 0.0;
}

void SongResults::SetChart(std::vector<SongSection> chartSections, const std::vector<ResultNote>& notes,
                           double holdExtraSeconds)
{
    sections.clear();
    for (SongSection& section : chartSections)
        sections.push_back({std::move(section), 0, 0});
    // Sections with equal starts keep their given order, and SectionAt then picks the last of
    // them.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const SectionResult& a, const SectionResult& b) { return a.section.startMs < b.section.startMs; });
    if (sections.empty())
        sections.push_back({});
    hammerOns = 0;
    endMs = 0.0f;
    sustainSeconds = 0.0;
    std::vector<std::pair<double, double>> tails;
    for (const ResultNote& note : notes) {
        ++sections[SectionAt(note.timeMs)].notes;
        hammerOns += note.hammerOn ? 1 : 0;
        // The end counts the tail's own length only; holdExtraSeconds goes into the sustain below
        // but not in here.
        endMs = std::max(endMs, note.timeMs + std::max(0.0f, note.holdSeconds) * 1000.0f);
        if (note.holdSeconds > 0.0f)
            tails.emplace_back(note.timeMs * 0.001, note.timeMs * 0.001 + note.holdSeconds + holdExtraSeconds);
    }
    // Tails of a chord are held together: overlapping time counts once.
    std::sort(tails.begin(), tails.end());
    // Lies before any real tail, so the first one counts in full. Tails of 1-3 s and 2-4 s then
    // add 2 s and 1 s: 3 s to hold, not 4.
    double coveredUntil = -1e30;
    for (const auto& [start, end] : tails) {
        const double from = std::max(start, coveredUntil);
        if (end > from)
            sustainSeconds += end - from;
        coveredUntil = std::max(coveredUntil, end);
    }
    StartRun();
}

void SongResults::StartRun()
{
    for (SectionResult& section : sections)
        section.hit = section.missed = 0;
    missTimesMs.clear();
    longestStreak = 0;
    hammerOnsHit = 0;
    sustainHeldSeconds = 0.0;
    run = 0;
}

void SongResults::NoteHit(float timeMs, bool hammerOn)
{
    ++sections[SectionAt(timeMs)].hit;
    ++run;
    longestStreak = std::max(longestStreak, run);
    hammerOnsHit += hammerOn ? 1 : 0;
}

void SongResults::StreakBroken() { run = 0; }

void SongResults::NotePassed(float timeMs)
{
    run = 0;
    ++sections[SectionAt(timeMs)].missed;
    missTimesMs.push_back(timeMs);
}

double SongResults::AccuracyPercent(int32_t hit, int32_t total)
{
    return total > 0 ? 100.0 * static_cast<double>(hit) / static_cast<double>(total) : 0.0;
}

double SongResults::SustainPercent() const
{
    if (!(sustainSeconds > 0.0))
        return 0.0;
    return std::min(100.0, 100.0 * sustainHeldSeconds / sustainSeconds);
}

int SongResults::WorstSection() const
{
    int worst = -1;
    // Only a strictly larger count replaces the pick, so misses of 2, 5 and 5 give index 1.
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].missed > 0 && (worst < 0 || sections[i].missed > sections[static_cast<size_t>(worst)].missed))
            worst = static_cast<int>(i);
    return worst;
}

size_t SongResults::SectionAt(float ms) const
{
    // Times before the first start fall into section 0, and the last section has no upper end.
    size_t index = 0;
    while (index + 1 < sections.size() && sections[index + 1].section.startMs <= ms)
        ++index;
    return index;
}

int32_t SongResults::Notes() const
{
    int32_t notes = 0;
    for (const SectionResult& section : sections)
        notes += section.notes;
    return notes;
}
