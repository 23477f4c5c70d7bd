#include "battle/BattleFile.h"

#include "platform/FileSystem.h"
#include "quest/TextLines.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kMaxKeywordLine = 30;
constexpr size_t kMaxValueLine = 3;
constexpr size_t kReadLimit = 64u << 10;

// The next line of at most maxLength characters; nothing at the end or on a longer line.
std::optional<std::string_view> NextLine(TextLines& lines, size_t maxLength)
{
    std::optional<std::string_view> line = lines.Next();
    if (line && line->size() > maxLength)
        return std::nullopt;
    return line;
}

// Reads count value lines into out; false when the file ends or a line is too long first.
bool ReadValues(TextLines& lines, int* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string_view> line = NextLine(lines, kMaxValueLine);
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
    TextLines lines(text);
    while (const std::optional<std::string_view> line = NextLine(lines, kMaxKeywordLine)) {
        int read[3];
        if (*line == "PARTYLIFE" || *line == "ENEMYLIFE") {
            if (!ReadValues(lines, read, 1))
                break;
            (*line == "PARTYLIFE" ? values.partyLife : values.enemyLife) = read[0];
        } else if (const std::optional<BattleCharacter> slot = FighterKeyword(*line)) {
            if (!ReadValues(lines, read, 3))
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
