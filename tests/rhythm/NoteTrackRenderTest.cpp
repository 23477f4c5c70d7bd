// What the note track draws: hold tails, fret buttons with their pressed overlays, hit flashes,
// and the slash overlay's timing. The board is looked at straight on through an orthographic
// view of a strip of it.
#include "NoteTrackFixture.h"

#include "media/PictureFixtures.h"

#include <GL/gl.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace notetracktest;

// Holds one colour as three bytes, used both to fill the pictures and to compare with the pixels
// read back.
struct Rgb {
    unsigned char r, g, b;
};

// Buttons, pressed overlays and flashes each have a colour of their own, so one pixel tells which
// of the three lies on top at that point.
constexpr Rgb kButtonColour{0, 0, 255};
constexpr Rgb kPressedColour{255, 0, 0};
constexpr Rgb kFlashColour{255, 255, 0};

// The track's twenty pictures as one-colour Targa files under a folder of their own.
class TrackPictures {
public:
    // The process id in the folder name keeps test runs at the same time from writing to or
    // deleting each other's pictures. The destructor removes the whole folder.
    TrackPictures() : root(std::filesystem::temp_directory_path() / ("bardwyn-track-" + std::to_string(getpid())))
    {
        // Button and flash names take the capitalised lane name, the magic pictures the lower-case
        // one, so both lists must stay in the same lane order.
        const char* lanes[] = {"Green", "Red", "Yellow", "Blue", "Orange"};
        const char* lower[] = {"green", "red", "yellow", "blue", "orange"};
        for (int i = 0; i < 5; ++i) {
            Write(std::string("Assets/Images/Textures/") + lanes[i] + "Button.tga", kButtonColour);
            Write(std::string("Assets/Images/Textures/") + lanes[i] + "ButtonPress.tga", kPressedColour);
            Write(std::string("Assets/Images/NotesHit/KZ_") + lanes[i] + "Hit.tga", kFlashColour);
            Write(std::string("Assets/Images/Textures/") + lower[i] + "magic.tga", {9, 9, 9});
        }
    }
    ~TrackPictures() { std::filesystem::remove_all(root); }
    const std::filesystem::path root;

private:
    void Write(const std::string& name, Rgb colour)
    {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        // Targa stores each pixel as blue, green, red, alpha, hence the swapped order. All four
        // pixels are equal, so the row order of the file has no effect on the result.
        fixtures::Bytes pixels;
        for (int i = 0; i < 4; ++i)
            pixels.insert(pixels.end(), {colour.b, colour.g, colour.r, 255});
        const fixtures::Bytes file = fixtures::Targa(2, 2, 32, pixels);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    }
};

class NoteTrackRenderTest : public NoteTrackTest {
protected:
    void SetUp() override
    {
        NoteTrackTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the code below would go on and use a track that may not have been created.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The track loads its pictures from the working folder.
        const std::filesystem::path previous = std::filesystem::current_path();
        // The working folder belongs to the whole process, so it is changed just for the loading
        // and put back at once. The base SetUp has already initialized the track without pictures;
        // this second call picks them up.
        std::filesystem::current_path(pictures.root);
        track->Initialize(lanes, pauseFade);
        std::filesystem::current_path(previous);
    }

    // An orthographic view of the board from x -0.6..0.6 and y low..high onto the 800 x 600 screen.
    void View(float low, float high)
    {
        // The limits are kept because At needs them to turn a board position into a pixel of the
        // same view.
        viewLow = low;
        viewHigh = high;
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.6, 0.6, low, high, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Reads the pixel at a board position, with rows counted from the top. In the default view x
    // -0.47, y -2.65 becomes about column 86, row 50. The point must lie inside the current view,
    // or the pixel is off the screen.
    testsupport::Pixel At(float x, float y) const
    {
        const int px = static_cast<int>((x + 0.6f) / 1.2f * 800.0f);
        const int py = static_cast<int>((viewHigh - y) / (viewHigh - viewLow) * 600.0f);
        return testsupport::ReadPixel(px, py);
    }

    // Clears the screen and renders one frame. This dt runs the flash and slash timers only; notes
    // move in Step, so a test can let a flash age while the board stands still.
    void Draw(float dt)
    {
        View(viewLow, viewHigh);
        track->Render(dt);
    }

    static bool Is(testsupport::Pixel p, Rgb c, int tolerance = 2)
    {
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
    }

    // Brings a chart's notes at 0 ms to the strike line.
    void ToStrikeLine()
    {
        // A note at 0 ms becomes active once the clock is past 1.5 s, so the second step is the
        // one that puts it on the board; before it, front() would read an empty list. The last
        // step covers the remaining distance at 3 units a second.
        Step(1.5f);
        Step(0.01f);
        Step((track->ActiveNotes().front()->y - kOnTimeY) / 3.0f);
    }

    // Built before SetUp runs, so the files exist when the track loads them.
    TrackPictures pictures;
    // The default strip holds the buttons and a piece of the tails above them.
    float viewLow = -3.2f;
    float viewHigh = -2.6f;
};

TEST_F(NoteTrackRenderTest, HoldTailsShowTheirLaneColourOnlyWhileHeld)
{
    // Hold lengths count hundredths of a second: 100 is one second, or 3 units of tail. With the
    // notes at -2.85 the tails reach past -2.65, where they are sampled.
    std::vector<ChartNote> chord;
    for (int lane = 0; lane < 5; ++lane)
        chord.push_back({lane, 0.0f, 100.0f, 0});
    Load(chord);
    ToStrikeLine();
    const unsigned allFrets = kGreen | kRed | kYellow | kBlue | kOrange;
    Judge(allFrets, true);
    ASSERT_EQ(stats.notesHit, 5);
    const Rgb held[5] = {{0, 255, 0}, {255, 0, 0}, {255, 255, 0}, {0, 0, 255}, {255, 128, 64}};
    Draw(0.0f);
    for (int lane = 0; lane < 5; ++lane) {
        // Lane centres are 0.235 apart, from -0.47 for lane 0 to 0.47 for lane 4. The height -2.65
        // is above the buttons, so nothing covers the tail there.
        const testsupport::Pixel p = At(0.235f * lane - 0.47f, -2.65f);
        EXPECT_TRUE(Is(p, held[lane])) << "lane " << lane << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
    }

    Step(0.01f);
    Judge(0); // letting go ends the hold
    Draw(0.0f);
    for (int lane = 0; lane < 5; ++lane)
        EXPECT_TRUE(Is(At(0.235f * lane - 0.47f, -2.65f), {128, 128, 128})) << "lane " << lane;
    // Halfway between lanes 1 and 2, at x -0.1175, the background must show: the tails are
    // separate strips.
    EXPECT_TRUE(Is(At(-0.235f * 0.5f, -2.65f), {0, 0, 0})) << "between the tails";
}

TEST_F(NoteTrackRenderTest, AMirroredBoardDrawsTheLanesRightToLeftAndLightsTheButtonOfTheFretPressed)
{
    // Mirrored, lane 0 is drawn in slot 4 and lane 1 in slot 3, and the frets swap ends in the
    // same way.
    track->SetBoardLayout({1.0f, true});
    Load({{0, 0.0f, 100.0f, 0}, {1, 0.0f, 100.0f, 0}});
    ToStrikeLine();
    Judge(kOrange | kBlue, true); // the fifth and fourth frets play green and red here
    ASSERT_EQ(stats.notesHit, 2);
    Draw(0.0f);
    // Indexed by slot from the left, not by lane. Slot 4 has a green tail, so the red found there
    // at -2.75 also shows that the pressed overlay is drawn over the tail.
    const Rgb tailAt[5] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}};
    for (int slot = 0; slot < 5; ++slot) {
        const float x = 0.235f * slot - 0.47f;
        const testsupport::Pixel tail = At(x, -2.65f);
        EXPECT_TRUE(Is(tail, tailAt[slot])) << "slot " << slot << ": " << int(tail.r) << " " << int(tail.g) << " "
                                            << int(tail.b);
        // Above the hit flashes, which reach up to -2.85.
        EXPECT_TRUE(Is(At(x, -2.75f), slot >= 3 ? kPressedColour : kButtonColour)) << "button at slot " << slot;
    }
}

TEST_F(NoteTrackRenderTest, TailLongerThanTheBoardEndsAtItsTop)
{
    // Ten seconds of hold make a tail of 30 units, far longer than the board, so its drawn end is
    // the cut at y 3 and not its own far end.
    Load({{1, 0.0f, 1000.0f, 0}});
    Step(1.5f);
    Step(0.01f);
    ASSERT_EQ(track->HoldTails().size(), 1u);
    viewLow = 2.8f;
    viewHigh = 3.2f;
    Draw(0.0f);
    EXPECT_TRUE(Is(At(-0.235f, 2.99f), {128, 128, 128}));
    EXPECT_TRUE(Is(At(-0.235f, 3.05f), {0, 0, 0}));
}

TEST_F(NoteTrackRenderTest, PressedOverlayCoversItsButton)
{
    // This note enters only at 2.5 s, so after one short step the board is still empty and the
    // buttons are seen alone.
    Load({{0, 1000.0f, 0, 0}});
    Step(0.01f);
    Judge(kRed | kOrange);
    Draw(0.0f);
    for (int lane = 0; lane < 5; ++lane) {
        const bool pressed = lane == 1 || lane == 4;
        EXPECT_TRUE(Is(At(0.235f * lane - 0.47f, -2.85f), pressed ? kPressedColour : kButtonColour)) << "lane " << lane;
    }
    EXPECT_TRUE(Is(At(0.0f, -3.05f), {0, 0, 0})) << "below the buttons";
    EXPECT_TRUE(Is(At(0.0f, -2.68f), {0, 0, 0})) << "above the buttons";
}

TEST_F(NoteTrackRenderTest, HitFlashLastsATenthOfASecondOrTwoDuringHealing)
{
    struct Case {
        bool healing;
        float limit;
    };
    for (const Case c : {Case{false, 0.1f}, Case{true, 0.2f}}) {
        if (c.healing)
            CSpellState::Instance().Cast(kSpellHealing);
        Load({{0, 0.0f, 0, 0}, {4, 0.0f, 0, 0}});
        ToStrikeLine();
        Judge(kGreen | kOrange, true);
        ASSERT_TRUE(track->FlashOn(0) && track->FlashOn(4));
        // Both points lie 0.07 to the right of their lane's centre: -0.4 for lane 0 and 0.54 for
        // lane 4.
        const float flashX[2] = {-0.4f, 0.235f * 4 - 0.4f}; // inside flash and button
        float shown = 0.0f;
        // Draws while the flash is still within its limit: three frames up to 0.09 s normally, six
        // up to 0.18 s during healing. The next frame, at 0.12 or 0.21 s, passes the limit.
        while (shown + 0.03f <= c.limit) {
            Draw(0.03f);
            shown += 0.03f;
            for (float x : flashX)
                EXPECT_TRUE(Is(At(x, -2.9f), kFlashColour)) << shown << " s, healing " << c.healing;
            EXPECT_TRUE(lanes.laneHitActive[0]);
        }
        Draw(0.03f); // past the limit: drawn a last time, then off
        EXPECT_TRUE(Is(At(flashX[0], -2.9f), kFlashColour));
        EXPECT_FALSE(lanes.laneHitActive[0]);
        EXPECT_FALSE(track->FlashOn(0));
        EXPECT_FALSE(track->AnyFlashOn()) << "both flashes ended together";
        Draw(0.03f);
        EXPECT_TRUE(Is(At(flashX[0], -2.9f), kPressedColour)) << "the held green button shows again";
        CSpellState::Instance().End(kSpellHealing);
    }
}

TEST_F(NoteTrackRenderTest, EveryHitFlashShowsItsWholeTimeFromItsHit)
{
    // The flash timers once ran for every lane while any flash showed, so a hit soon after
    // one in another lane flashed for a single frame.
    Load({{0, 0.0f, 0, 0}, {4, 90.0f, 0, 0}});
    // The second note is due 90 ms after the first, within the 0.1 s the first flash lasts.
    ToStrikeLine();
    Judge(kGreen, true);
    ASSERT_TRUE(track->FlashOn(0));
    // Draw ages the flash and Step moves the second note to the line, so both are given the same
    // 0.09 s.
    Draw(0.09f);
    Step(0.09f);
    Judge(kOrange, true);
    ASSERT_EQ(stats.notesHit, 2);
    ASSERT_TRUE(track->FlashOn(4));
    // Lane 0 is now at 0.12 s and goes out, while lane 4 has had only 0.03 s. Two more frames
    // bring lane 4 to 0.09 s, the last one to 0.12 s.
    Draw(0.03f);
    EXPECT_FALSE(track->FlashOn(0)) << "the first flash ends at its own time";
    Draw(0.03f);
    Draw(0.03f);
    EXPECT_TRUE(track->FlashOn(4)) << "0.09 s after its hit";
    Draw(0.03f);
    EXPECT_FALSE(track->FlashOn(4));
}

TEST_F(NoteTrackRenderTest, SlashOverlayEndsWhenItsTimerPasses0Point4)
{
    CSpellState& spells = CSpellState::Instance();
    Load({{0, 1000.0f, 0, 0}});
    spells.slashTimer = 0.0f;
    spells.slashOverlay = true;
    // 0.3 s is within the limit; the next draw makes it 0.45 s, which ends the overlay and sets
    // the timer back to 0.
    Draw(0.3f);
    EXPECT_TRUE(spells.slashOverlay);
    Draw(0.15f);
    EXPECT_FALSE(spells.slashOverlay);
    EXPECT_EQ(spells.slashTimer, 0.0f);

    // The timer stands without a slash, so the next one shows its whole time.
    Draw(0.5f);
    spells.slashOverlay = true;
    Draw(0.39f);
    EXPECT_TRUE(spells.slashOverlay);
    Draw(0.02f);
    EXPECT_FALSE(spells.slashOverlay);
}

} // namespace

TEST_F(NoteTrackRenderTest, AnOpenNoteIsABarAcrossTheFiveLanesUntilItIsStruck)
{
    ImportedNote open;
    open.open = true;
    // The fixture's Load is not used for an imported song, so the old one has to be cleared here.
    track->ClearSong();
    track->LoadImportedSong({open}, MusicStems{{music.Path()}, {}});
    Step(1.5f);
    Step(0.01f);
    ASSERT_EQ(track->ActiveNotes().size(), 1u);
    const float y = track->ActiveNotes().front()->y;
    viewLow = y - 0.3f;
    viewHigh = y + 0.3f;
    Draw(0.0f);
    const Rgb purple{191, 89, 255};
    for (const float x : {-0.55f, -0.3f, 0.0f, 0.3f, 0.55f}) {
        const testsupport::Pixel p = At(x, y);
        EXPECT_TRUE(Is(p, purple)) << "x " << x << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
    }
    EXPECT_TRUE(Is(At(0.0f, y + 0.1f), {0, 0, 0})) << "above the bar";
    EXPECT_TRUE(Is(At(0.0f, y - 0.1f), {0, 0, 0})) << "below the bar";

    // Stops at y -2.6, which is 0.25 units or about 0.08 s before the exact time. An open note is
    // struck with no fret held.
    Step((y + 2.6f) / 3.0f); // inside the hit window, above the buttons
    Judge(0, true);
    ASSERT_EQ(stats.notesHit, 1);
    // The sampled height is above the button tops, so black there can only mean that the bar is no
    // longer drawn.
    viewLow = -2.69f;
    viewHigh = -2.39f;
    Draw(0.0f);
    EXPECT_TRUE(Is(At(-0.3f, -2.6f), {0, 0, 0})) << "a struck open note is gone";
}
