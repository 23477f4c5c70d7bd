// The one line reader of the input journal and the replay: line numbers count every line,
// blank and comment lines are passed over, and a line longer than any journal writes stops
// both readers with its number, however long the text after it.
#include "app/InputJournal.h"
#include "app/JournalLines.h"
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(JournalLines, NumbersEveryLineAndGivesTheWordsOfThoseThatHoldAny)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<int, std::string>> lines; // number, first word
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"no final line break", "a b", {{1, "a"}}},
        {"blank and comment lines", "\n# note\n  \t\nx 1 # why\n\n", {{4, "x"}}},
        {"carriage returns", "a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
        {"a comment right after a word", "go#on\n", {{1, "go"}}},
    };
    for (const Case& c : cases) {
        CJournalLines lines(c.text);
        std::vector<std::pair<int, std::string>> seen;
        while (lines.Next())
            seen.emplace_back(lines.Number(), std::string(lines.Words().front()));
        EXPECT_EQ(seen, c.lines) << c.name;
        EXPECT_TRUE(lines.Fault().empty()) << c.name;
    }
    CJournalLines line("  x 1 # why\n");
    ASSERT_TRUE(line.Next());
    EXPECT_EQ(line.Line(), "  x 1 # why") << "the line as it stands, for a name with spaces";
    EXPECT_EQ(line.Words().size(), 2u);
}

TEST(JournalLines, ALineLongerThanAnyJournalWritesStopsBothReadersAtIt)
{
    const std::string longest(CJournalLines::kLongestLine, 'x');
    const std::string fitting = "a\n" + longest + "\n"; // the reader holds a view of the text
    CJournalLines fits(fitting);
    EXPECT_TRUE(fits.Next());
    EXPECT_TRUE(fits.Next()) << "a line of the longest length is read";
    EXPECT_FALSE(fits.Next());
    EXPECT_TRUE(fits.Fault().empty());

    const std::string tooLong = "a\n" + longest + "x\nb\n";
    CJournalLines lines(tooLong);
    EXPECT_TRUE(lines.Next());
    EXPECT_FALSE(lines.Next());
    EXPECT_FALSE(lines.Next()) << "the reading stays stopped";
    EXPECT_EQ(lines.Fault(), "line 2: longer than 8192 characters");

    std::string error;
    EXPECT_FALSE(CInputJournal::Parse("1 A\n" + std::string(20000, ' ') + "\n2 A\n", error));
    EXPECT_EQ(error, "line 2: longer than 8192 characters");
    const std::string replay = "bardwyn-replay 1\ngame 1.0.0\nsong folder /" + longest + "\n";
    EXPECT_FALSE(ParseReplay(replay, error));
    EXPECT_EQ(error, "line 3: longer than 8192 characters");
}

} // namespace
