#include "battle/BattleFile.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kMaxKeywordLine = 30;
constexpr size_t kMaxValueLine = 3;
constexpr size_t kReadLimit = 64u << 10;

// Hands out the file's lines one at a time. A line ends at '\n'; a '\r' before it belongs to
// the line break (files written on Windows), not to the line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text(text) {}

    // The next line if there is one and it has at most maxLength characters.
    std::optional<std::string_view> Next(size_t maxLength)
    {
        if (position >= text.size())
            return std::nullopt;
        size_t end = text.find('\n', position);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(position, end - position);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > maxLength)
            return std::nullopt;
        position = next;
        return line;
    }

private:
    std::string_view text;
    size_t position = 0;
};

// Reads count value lines into out; false when the file ends or a line is too long first.
bool ReadValues(LineReader& reader, int* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string_view> line = reader.Next(kMaxValueLine);
        if (!line)
            return false;
        out[i] = std::atoi(std::string(*line).c_str());
    }
    return true;
}

std::optional<BattleCharacter> FighterKeyword(std::string_view line)
{
    if (line == "WEDGE")
        return BattleCharacter::Wedge;
    if (line == "MERVIN")
        return BattleCharacter::Mervin;
    if (line == "ENEMY")
        return BattleCharacter::Enemy;
    return std::nullopt;
}

} // namespace

FighterValues MakeFighterValues(int interval, int first, int second)
{
    FighterValues fighter;
    fighter.interval = interval;
    fighter.normal = {first, second};
    fighter.raised = {first + 2, second + 2};
    fighter.lowered = {first - 2, second - 2};
    return fighter;
}

void ParseBattleFile(std::string_view text, BattleFileValues& values)
{
    LineReader reader(text);
    while (const std::optional<std::string_view> line = reader.Next(kMaxKeywordLine)) {
        int read[3];
        if (*line == "PARTYLIFE" || *line == "ENEMYLIFE") {
            if (!ReadValues(reader, read, 1))
                break;
            (*line == "PARTYLIFE" ? values.partyLife : values.enemyLife) = read[0];
        } else if (const std::optional<BattleCharacter> slot = FighterKeyword(*line)) {
            if (!ReadValues(reader, read, 3))
                break;
            values.fighters[static_cast<int>(*slot)] = MakeFighterValues(read[0], read[1], read[2]);
        }
    }
}

bool ReadBattleFile(std::string_view path, BattleFileValues& values)
{
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return false;
    // A battle file is a few dozen lines; anything past the limit is never looked at.
    std::string text(kReadLimit, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    ParseBattleFile(text, values);
    return true;
}
