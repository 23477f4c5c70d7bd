// The credits entered from the main menu as a player does: the shipped credit lines scroll
// up with their music, the portraits start their cycle, the bar knocks out the line passing it
// only while green is held, and Escape leads back to the main menu and its music, with the
// credits' lines gone.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "platform/Audio.h"
#include "ui/Credits.h"
#include "ui/MenuPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The lines of the shipped credits file up to its "END", and the music named after it.
struct CreditsFile {
    std::vector<std::string> lines;
    std::string music;
};

CreditsFile ReadShippedCredits()
{
    CreditsFile file;
    std::ifstream in(std::string(BARDWYN_DATA_DIR) + "/Scripts/KZ_Credits.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "END") {
            std::getline(in, file.music);
            if (!file.music.empty() && file.music.back() == '\r')
                file.music.pop_back();
            break;
        }
        file.lines.push_back(line);
    }
    return file;
}

// The index of the line passing the bar for a scroll, as a strum there takes it.
int LineAtBar(float scroll) { return (100 - static_cast<int>(scroll)) / 30; }

// Waits until a line with text passes the bar, safely inside its 30 pixels for the next
// frame, and returns its index (-1 when none comes within the wait).
int WaitForLineWithTextAtBar(GameSession& session)
{
    const CCredits& credits = CCredits::Instance();
    int found = -1;
    session.RunUntil(
        [&] {
            const float scroll = credits.Scroll();
            const int line = LineAtBar(scroll);
            const float offset = 100.0f - scroll - 30.0f * static_cast<float>(line); // 0..30 into the line
            const bool usable = scroll < 200.0f && line >= 0 && line < static_cast<int>(credits.Lines().size()) &&
                                !credits.Lines()[static_cast<size_t>(line)].text.empty() &&
                                credits.Lines()[static_cast<size_t>(line)].visible && offset > 2.0f && offset < 20.0f;
            found = usable ? line : -1;
            return usable;
        },
        20.0);
    return found;
}

TEST(Credits, FromTheMainMenuTheLinesScrollTheBarKnocksOutALineWhileGreenIsHeldAndEscapeLeadsBack)
{
    const CreditsFile shipped = ReadShippedCredits();
    ASSERT_GT(shipped.lines.size(), 20u);
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::Choose(session, "Credits"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateCredits; }, 3.0)) << steps::Where();

    const CCredits& credits = CCredits::Instance();
    ASSERT_EQ(credits.Lines().size(), shipped.lines.size());
    for (size_t i = 0; i < shipped.lines.size(); ++i)
        EXPECT_EQ(credits.Lines()[i].text, shipped.lines[i]) << "line " << i;
    EXPECT_TRUE(credits.Lines().front().visible) << "line 0 is shown at once";
    EXPECT_FALSE(credits.Lines().back().visible);
    EXPECT_GT(credits.Scroll(), 550.0f) << "line 0 starts at the bottom edge";
    EXPECT_EQ(credits.MusicFile(), shipped.music);
    EXPECT_TRUE(platform::IsMusicPlaying()) << "the credits music plays";

    // Strumming without green knocks nothing out, and the bar shows it is not pressed.
    int line = WaitForLineWithTextAtBar(session);
    ASSERT_GE(line, 0) << "no line with text came past the bar";
    session.Tap(DIK_DOWN);
    EXPECT_FALSE(credits.BarPressed());
    EXPECT_TRUE(credits.Lines()[static_cast<size_t>(line)].visible) << "line " << line;

    // Green held and a strum as the next line with text passes the bar: that line goes.
    CInputJournal& journal = session.Journal();
    journal.Add(session.FrameNumber(), DIK_A, true);
    session.Frame();
    line = WaitForLineWithTextAtBar(session);
    ASSERT_GE(line, 0) << "no line with text came past the bar";
    EXPECT_TRUE(credits.BarPressed());
    const std::vector<CCredits::CreditLine> before = credits.Lines();
    journal.Tap(session.FrameNumber(), DIK_DOWN);
    session.Frame();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(credits.Lines()[i].visible, before[i].visible && static_cast<int>(i) != line)
            << "line " << i << " (line " << line << " was at the bar)";
    journal.Add(session.FrameNumber(), DIK_A, false);
    session.Frame();

    // The portraits' cycle starts with slot 1 and fades it in.
    EXPECT_EQ(credits.PortraitIndex(), 1);
    EXPECT_GT(credits.PortraitAlpha(), 0.0f);

    session.Tap(DIK_ESCAPE);
    EXPECT_NE(TheGame().state, kStateCredits);
    ASSERT_TRUE(steps::ToMainMenu(session));
    EXPECT_TRUE(credits.Lines().empty()) << "the credits free their lines";
    EXPECT_TRUE(platform::IsMusicPlaying());
    EXPECT_FALSE(TheGame().menuMusicPending) << "the main menu's music takes over from the credits'";
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
}

} // namespace
