// The subtitle table beside a narration, read by its bounded reader, and the lines' wrapping
// to the page.
#include "ui/NarrationSubtitles.h"
#include "ui/SubtitleBand.h"

#include "media/FixtureFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each text goes to Parse on its own. A good line gives one record whose words lose the blanks at
// both ends but keep those inside; a refused line gives an empty vector, not a record with zero
// times.
TEST(NarrationSubtitles, EachWellFormedLineIsReadAndEveryOtherSkipped)
{
    struct Case {
        const char* text;
        double start, end;  // of the one line read; end 0: nothing read
        const char* words;
    };
    // The rows pin 0 <= start < end <= 3600: 3599 to 3600 is read, while 1 to 1 and 1 to 3601 are
    // not. The standard library's number parsing takes nan, inf and a leading plus, so those rows
    // demand a stricter form. Each time must also end at a blank, hence the two glued rows.
    const Case cases[] = {
        {"0.400 3.231 Act One. The Leaky Tankard.", 0.4, 3.231, "Act One. The Leaky Tankard."},
        {"  1 2\t words  with  blanks \t\r", 1, 2, "words  with  blanks"},
        {"0 0.5 a", 0, 0.5, "a"},
        {"3599 3600 the last second of an hour", 3599, 3600, "the last second of an hour"},
        {"# 1 2 a comment", 0, 0, nullptr},
        {"", 0, 0, nullptr},
        {"1 2", 0, 0, nullptr},             // no words
        {"1 2    ", 0, 0, nullptr},
        {"1 words", 0, 0, nullptr},         // one time only
        {"2 1 ends before it starts", 0, 0, nullptr},
        {"1 1 never shown", 0, 0, nullptr},
        {"-1 2 before the sound", 0, 0, nullptr},
        {"1 3601 past an hour", 0, 0, nullptr},
        {"1 1e400 too large to hold", 0, 0, nullptr},
        {"nan 2 not a number", 0, 0, nullptr},
        {"1 inf forever", 0, 0, nullptr},
        {"1.5x 2 glued", 0, 0, nullptr},
        {"1 2.5words glued", 0, 0, nullptr},
        {"+1 2 signed", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<SubtitleLine> lines = subtitles::Parse(c.text);
        // Null words mark a refused line. The loop must move on here, because comparing a string
        // with a null pointer is undefined and there is no lines[0] to look at.
        if (!c.words) {
            EXPECT_TRUE(lines.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_DOUBLE_EQ(lines[0].start, c.start) << c.text;
        EXPECT_DOUBLE_EQ(lines[0].end, c.end) << c.text;
        EXPECT_EQ(lines[0].text, c.words) << c.text;
    }
}

TEST(NarrationSubtitles, ATableKeepsItsOrderSkipsItsBadLinesAndStopsAtItsBounds)
{
    // Both line endings, an empty line and a bad line sit between good ones, so a refused line
    // must not end the reading or disturb its neighbours.
    const std::string table = "# heading\r\n0.4 2 first\n\n2 1 bad\r\n2.5 4 second\n5 6 " + std::string(1000, 'w') + "\n";
    const std::vector<SubtitleLine> lines = subtitles::Parse(table);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "first");
    EXPECT_EQ(lines[1].text, "second");
    EXPECT_EQ(lines[2].text, std::string(subtitles::kMaxTextLength, 'w')) << "a long line is cut";

    std::string many;
    // Line i runs from second i to i + 1, so kMaxLines must stay within 3600 for the line count,
    // not the hour, to be the bound that stops the reading.
    for (size_t i = 0; i < subtitles::kMaxLines + 50; ++i)
        many += std::to_string(i) + " " + std::to_string(i + 1) + " line " + std::to_string(i) + "\n";
    const std::vector<SubtitleLine> bounded = subtitles::Parse(many);
    ASSERT_EQ(bounded.size(), subtitles::kMaxLines);
    // The last text shows that the surplus is dropped from the end of the table, not from its
    // start.
    EXPECT_EQ(bounded.back().text, "line " + std::to_string(subtitles::kMaxLines - 1));

    // The length is given because a string built from the bare literal would stop at the NUL. The
    // 13 characters are seven before the line break, the break itself and five after it.
    const std::string withNul("1 2 a\0b\n3 4 c", 13);
    const std::vector<SubtitleLine> binary = subtitles::Parse(withNul);
    ASSERT_EQ(binary.size(), 2u);
    EXPECT_EQ(binary[0].text, std::string("a\0b", 3)) << "the font leaves out what it cannot draw";
}

TEST(NarrationSubtitles, TheLineShownIsTheOneWhoseTimeIsRunning)
{
    const std::vector<SubtitleLine> lines = subtitles::Parse("0.4 2 first\n2 3.5 second\n4 5 third\n");
    struct Case {
        double seconds;
        const char* shown; // null: none
    };
    // A line is shown from its start up to but not including its end: at 2.0 the first has gone
    // and the second is up, and from 3.5 until 4 there is none.
    const Case cases[] = {{-1, nullptr}, {0.0, nullptr}, {0.399, nullptr}, {0.4, "first"}, {1.999, "first"},
                          {2.0, "second"}, {3.499, "second"}, {3.5, nullptr}, {4.5, "third"}, {5.0, nullptr}, {99, nullptr}};
    for (const Case& c : cases) {
        const SubtitleLine* line = subtitles::LineAt(lines, c.seconds);
        if (!c.shown)
            EXPECT_EQ(line, nullptr) << c.seconds;
        else
            EXPECT_TRUE(line && line->text == c.shown) << c.seconds;
    }
    EXPECT_EQ(subtitles::LineAt({}, 1.0), nullptr);
}

TEST(NarrationSubtitles, AFileIsReadWhenItIsThereAndWithinItsSize)
{
    const fixtures::TempFile table("narration.subtitles", {'1', ' ', '2', ' ', 'h', 'i', '\n'});
    const std::vector<SubtitleLine> lines = subtitles::Load(table.Path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "hi");

    EXPECT_TRUE(subtitles::Load(table.Path() + ".missing").empty());
    fixtures::Bytes huge(subtitles::kMaxFileBytes + 1, ' ');
    // A valid opening line makes the empty result meaningful: a reader that merely cut the file at
    // its bound would still return "hi".
    const std::string first = "1 2 hi\n";
    std::copy(first.begin(), first.end(), huge.begin());
    const fixtures::TempFile tooLarge("huge.subtitles", huge);
    EXPECT_TRUE(subtitles::Load(tooLarge.Path()).empty()) << "a file past its bound is not read";
}

// Every character 10 px wide, a space as well.
float Monospaced(std::string_view text) { return 10.0f * static_cast<float>(text.size()); }

TEST(SubtitleBand, WordsWrapToTheMeasureAndALongWordBreaksAtItsEdge)
{
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At 10 px a character, "exactly ten" is 110 px and fits a measure of 110. With 90, "one two"
    // takes 70, but "three four" would need 100 and so splits.
    const Case cases[] = {
        {"", 100, {}},
        {"   ", 100, {}},
        {"short", 100, {"short"}},
        {"exactly ten", 110, {"exactly ten"}},
        {"one two three four", 90, {"one two", "three", "four"}},
        {"  spaced   out  ", 100, {"spaced out"}},
        {"abcdefghijklmnopqrstuvwxy z", 100, {"abcdefghij", "klmnopqrst", "uvwxy z"}},
        {"a b", 5, {"a", "b"}}, // a character wider than the measure still stands on its line
    };
    for (const Case& c : cases)
        EXPECT_EQ(subtitle_band::Wrap(c.text, c.width, Monospaced), c.lines) << c.text;
}

TEST(SubtitleBand, EvenWrappingKeepsTheLineCountAndLeavesNoLoneLastWord)
{
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Filling each line greedily at 700 would leave "magic." alone, as the whole sentence is 71
    // characters, 710 px. At 150 it would give 14, 14 and 4 characters; the even form gives 9, 9
    // and 14.
    const Case cases[] = {
        {"Long ago, in the land of Bardwyn, every song was a little bit of magic.", 700,
         {"Long ago, in the land of Bardwyn,", "every song was a little bit of magic."}},
        {"one two three", 700, {"one two three"}},
        {"aaaa bbbb cccc dddd eeee ffff gggg", 150, {"aaaa bbbb", "cccc dddd", "eeee ffff gggg"}},
        {"abcdefghijklmnopqrstuvwxy z", 100, {"abcdefghij", "klmnopqrst", "uvwxy z"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = subtitle_band::WrapEvenly(c.text, c.width, Monospaced);
        EXPECT_EQ(lines, c.lines) << c.text;
        // Evening out may move the breaks but not add a line, so the plain wrap supplies the
        // expected count.
        EXPECT_EQ(lines.size(), subtitle_band::Wrap(c.text, c.width, Monospaced).size()) << c.text;
        for (const std::string& line : lines)
            EXPECT_LE(Monospaced(line), c.width) << c.text;
    }
}

} // namespace
