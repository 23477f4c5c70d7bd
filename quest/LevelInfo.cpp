/*
 * Fills a LevelInfo from a text file purely by position: nine lines of numbers, then lines of
 * text. ReadLevelInfo loads the file, and ParseLevelInfo walks two tables of field pointers with
 * one InfoTextReader. The first failed read makes the rest fail, so later fields keep the values
 * LevelInfo starts with.
 */
#include "quest/LevelInfo.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An information file is a few kilobytes; anything this large is not one.
constexpr size_t kMaxFileBytes = 1u << 20;

// Text that is too long is cut to leave room for the terminator. Taking the array by reference
// makes sizeof give the field's size, not a pointer's.
void CopyText(char (&field)[LevelInfo::kPathSize], std::string_view text)
{
    const size_t length = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Reads the text the way a text-mode stream does; once a read fails, every later read fails.
class InfoTextReader {
public:
    explicit InfoTextReader(std::string_view text) : text(text) {}

    bool Failed() const { return failed; }

    // The next white-space-separated token converted with atof.
    bool ReadNumber(float& value)
    {
        // Line ends count as white space too, so a number missing from one line is taken from the
        // next.
        while (!failed && position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        const size_t start = position;
        while (position < text.size() && !std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        if (failed || position == start)
            return Fail();
        // The string copy supplies the terminator atof needs. A token that is not a number gives 0
        // and does not count as a failure.
        value = static_cast<float>(std::atof(std::string(text.substr(start, position - start)).c_str()));
        return true;
    }

    // The end of the line must come next ("\r\n" counts as one end of line).
    bool ReadEndOfLine()
    {
        // Only '\r' is skipped, so a trailing blank or a surplus number on the line fails the
        // read.
        if (!failed && position < text.size() && text[position] == '\r')
            ++position;
        if (failed || position >= text.size() || text[position] != '\n')
            return Fail();
        ++position;
        return true;
    }

    // One whole line of at most 127 characters, without its end of line.
    bool ReadLine(char (&field)[LevelInfo::kPathSize])
    {
        if (failed || position >= text.size())
            return Fail();
        // When the last line has no '\n', find gives npos and min turns that into the end of the
        // text.
        const size_t end = std::min(text.find('\n', position), text.size());
        std::string_view line = text.substr(position, end - position);
        position = end < text.size() ? end + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // An overlong line fails instead of being cut, and the field keeps what it had.
        if (line.size() > sizeof field - 1)
            return Fail();
        CopyText(field, line);
        return true;
    }

private:
    bool Fail()
    {
        failed = true;
        return false;
    }

    std::string_view text;
    size_t position = 0;
    bool failed = false;
};

} // namespace

LevelInfo ParseLevelInfo(std::string_view path, std::string_view text)
{
    LevelInfo info;
    CopyText(info.infoPath, path);

    // The order is the file's line order. An entry is one line of three numbers, or six when the
    // second pointer is not null.
    float* const numberLines[][2] = {
        {info.scenePosition, nullptr},
        {info.sceneRotation, info.wedgePosition},
        {info.wedgeScale, nullptr},
        {info.wedgeRotation, nullptr},
        {info.mervinPosition, nullptr},
        {info.unusedMervinNumbers, nullptr},
        {info.mervinRotation, nullptr},
        {info.enemyPosition, info.enemyScale},
        {info.enemyRotation, nullptr},
    };
    // One line per field in file order, so moving an entry makes it read another line's text.
    char(*const textLines[])[LevelInfo::kPathSize] = {
        &info.shotsFile,
        &info.wedgeMesh, &info.wedgeTexture, &info.wedgeSkeleton,
        &info.wedgeIdle, &info.wedgeAttack, &info.wedgeHurt, &info.wedgeDeath,
        &info.mervinModel, &info.unusedMervinText, &info.mervinSkeleton,
        &info.mervinIdle, &info.mervinAttack, &info.mervinHurt, &info.mervinDeath,
        &info.enemyModel, &info.enemySkeleton,
        &info.enemyIdle, &info.enemyAttack, &info.enemyHurt, &info.enemyDeath,
    };

    InfoTextReader reader(text);
    for (float* const* line : numberLines) {
        // Results need no test here: after a failure the remaining reads change no field.
        for (int part = 0; part < 2 && line[part]; ++part)
            for (int i = 0; i < 3; ++i)
                reader.ReadNumber(line[part][i]);
        reader.ReadEndOfLine();
    }
    for (char(*field)[LevelInfo::kPathSize] : textLines)
        reader.ReadLine(*field);
    return info;
}

LevelInfo ReadLevelInfo(std::string_view path)
{
    std::vector<unsigned char> bytes;
    // An unreadable file is parsed as empty text, so only infoPath gets filled in.
    if (!platform::ReadWholeFile(path, bytes, kMaxFileBytes))
        return ParseLevelInfo(path, {});
    // The view borrows bytes just for the call; the fields receive copies.
    return ParseLevelInfo(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
