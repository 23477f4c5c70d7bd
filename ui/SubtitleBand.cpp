#include "ui/SubtitleBand.h"

#include "media/Font.h"
#include "scene/GLState.h"

#include <GL/gl.h>

#include <algorithm>

namespace subtitle_band {
namespace {

constexpr float kBandPadding = 14.0f; // between the band's top and the first line's capitals
constexpr float kBandFade = 18.0f;    // the band's top edge fades in over this height

// The longest front of word (at least one character) no wider than maxWidth.
size_t FittingPrefix(std::string_view word, float maxWidth, const TextWidth& width)
{
    size_t length = 1;
    while (length < word.size() && width(word.substr(0, length + 1)) <= maxWidth)
        ++length;
    return length;
}

} // namespace

std::vector<std::string> Wrap(std::string_view text, float maxWidth, const TextWidth& width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            break;
        std::string_view word = text.substr(at, text.find(' ', at) - at);
        at += word.size();
        const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (width(joined) <= maxWidth) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        while (width(word) > maxWidth) {
            const size_t fits = FittingPrefix(word, maxWidth, width);
            lines.emplace_back(word.substr(0, fits));
            word.remove_prefix(fits);
        }
        line = word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::string> WrapEvenly(std::string_view text, float maxWidth, const TextWidth& width)
{
    const std::vector<std::string> greedy = Wrap(text, maxWidth, width);
    if (greedy.size() < 2)
        return greedy;
    // The words as Wrap left them (a word too long for a line stays broken), re-laid in as
    // many lines with the least sum of squared room left on them, which evens them out.
    std::vector<std::string> words;
    for (const std::string& line : greedy)
        for (size_t at = 0; at <= line.size();) {
            const size_t end = std::min(line.find(' ', at), line.size());
            words.push_back(line.substr(at, end - at));
            at = end + 1;
        }
    const size_t count = words.size(), lineCount = greedy.size();
    std::vector<float> before(count + 1, 0.0f); // the width of the words before each, spaces left out
    for (size_t i = 0; i < count; ++i)
        before[i + 1] = before[i] + width(words[i]);
    const float space = width(" ");
    const auto lineWidth = [&](size_t from, size_t to) { return before[to] - before[from] + space * static_cast<float>(to - from - 1); };

    constexpr float kNone = 1e30f;
    // cost[l][i]: the least cost of the first i words in l lines; start[l][i]: where the last line begins.
    std::vector<std::vector<float>> cost(lineCount + 1, std::vector<float>(count + 1, kNone));
    std::vector<std::vector<size_t>> start(lineCount + 1, std::vector<size_t>(count + 1, 0));
    cost[0][0] = 0.0f;
    for (size_t l = 1; l <= lineCount; ++l)
        for (size_t i = l; i <= count; ++i)
            for (size_t from = l - 1; from < i; ++from) {
                const float used = lineWidth(from, i);
                if (cost[l - 1][from] >= kNone || (used > maxWidth && i - from > 1))
                    continue;
                const float room = maxWidth - used;
                if (cost[l - 1][from] + room * room < cost[l][i]) {
                    cost[l][i] = cost[l - 1][from] + room * room;
                    start[l][i] = from;
                }
            }
    if (cost[lineCount][count] >= kNone)
        return greedy;
    std::vector<std::string> lines(lineCount);
    for (size_t l = lineCount, end = count; l > 0; end = start[l][end], --l)
        for (size_t i = start[l][end]; i < end; ++i)
            lines[l - 1] += (i > start[l][end] ? " " : "") + words[i];
    return lines;
}

void UseFont() { CFont::Instance().Create("Tahoma", kFontHeight, 0); }

void Draw(std::string_view text)
{
    const CFont& font = CFont::Instance();
    const std::vector<std::string> lines =
        WrapEvenly(text, kMaxTextWidth, [&font](std::string_view part) { return font.TextWidth(part); });
    if (lines.empty())
        return;
    const float firstBaseline = kLastBaseline - kLineSpacing * static_cast<float>(lines.size() - 1);
    const float top = firstBaseline - kFontHeight - kBandPadding;

    BeginOverlay2D();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    glVertex2f(0, top);
    glVertex2f(800, top);
    glColor4f(0.0f, 0.0f, 0.0f, 0.62f);
    glVertex2f(800, top + kBandFade);
    glVertex2f(0, top + kBandFade);
    glVertex2f(0, top + kBandFade);
    glVertex2f(800, top + kBandFade);
    glVertex2f(800, 600);
    glVertex2f(0, 600);
    glEnd();

    glColor4f(1.0f, 0.96f, 0.86f, 1.0f);
    for (size_t i = 0; i < lines.size(); ++i)
        font.Print(lines[i], 400.0f - 0.5f * font.TextWidth(lines[i]), firstBaseline + kLineSpacing * static_cast<float>(i));
}

} // namespace subtitle_band
