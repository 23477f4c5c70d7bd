/*
 * Checks how song.ini text is decoded and how its values are read. SongIni::Parse takes the raw
 * bytes of the file, and the typed getters then look up a key in the [song] section, with an empty
 * optional standing for a value that does not fit the type. The last test goes below the parser to
 * the UTF-8 check and the Latin-1 fallback.
 */
#include "songs/SongIni.h"
#include "songs/TextDecoding.h"

#include <gtest/gtest.h>

namespace {

using songs::SongIni;

TEST(SongIni, ReadsTheSongSectionInAnyCaseAndEncoding)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string expectedName;
    } cases[] = {
        {"plain", "[song]\nname = Plain\n", "Plain"},
        {"upper-case section and key, no spaces", "[SONG]\r\nNAME=Upper\r\n", "Upper"},
        {"byte-order mark", "\xEF\xBB\xBF[Song]\nname = Marked\n", "Marked"},
        {"UTF-8 kept", "[song]\nname = Caf\xC3\xA9\n", "Caf\xC3\xA9"},
        {"Latin-1 re-encoded", "[song]\nname = Caf\xE9\n", "Caf\xC3\xA9"},
        {"comments and other sections skipped", "; made by a tool\n[other]\nname = No\n[song]\n# note\nname = Yes\n", "Yes"},
        {"no song section", "name = Loose\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The byte 0xE9 alone is not UTF-8, so it is taken as Latin-1 and becomes the two bytes C3
        // A9. A missing section gives an empty text, not an error.
        EXPECT_EQ(SongIni::Parse(c.bytes).Text("name"), c.expectedName);
    }
}

TEST(SongIni, TypedValuesAndDisplayText)
{
    const SongIni ini = SongIni::Parse("[song]\n"
                                       "artist = <color=#FF0000>Red</color> <b>Band</b>\n"
                                       "delay = -250\n"
                                       "hopo_frequency = 170.5\n"
                                       "eighthnote_hopo = True\n"
                                       "modchart = 0\n"
                                       "song_length = soon\n"
                                       "icon = a < b\n");
    EXPECT_EQ(ini.DisplayText("artist"), "Red Band");
    // A "<" that opens no tag has to stay in the text.
    EXPECT_EQ(ini.DisplayText("icon"), "a < b");
    EXPECT_EQ(ini.DisplayText("album", "Unknown"), "Unknown");
    EXPECT_EQ(ini.Number("delay"), -250);
    // Keys match in any case, and the fraction of 170.5 is dropped.
    EXPECT_EQ(ini.Number("HOPO_FREQUENCY"), 170);
    EXPECT_EQ(ini.Number("song_length"), std::nullopt);
    EXPECT_EQ(ini.Flag("eighthnote_hopo"), true);
    EXPECT_EQ(ini.Flag("modchart"), false);
    // A number such as -250 is neither true nor false, so there is no value to return.
    EXPECT_EQ(ini.Flag("delay"), std::nullopt);
}

TEST(SongIni, InvalidUtf8IsReadAsLatin1)
{
    const struct {
        std::string bytes;
        // The refused rows are a sequence cut short, an overlong form (C0 AF), a surrogate (ED A0
        // 80), a code point above U+10FFFF (F4 90 80 80) and a byte that never occurs in UTF-8.
        bool valid;
    } cases[] = {
        {"abc", true}, {"\xC3\xA9", true}, {"\xF0\x9F\x8E\xB8", true}, {"\xC3", false},
        {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xFF", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(songs::IsValidUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_TRUE(songs::IsValidUtf8(songs::DecodeText(c.bytes)));
    }
}

} // namespace
