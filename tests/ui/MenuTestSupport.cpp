/*
 * Gives each menu test a world of its own and the tools to act in it. SetUp makes a scratch folder
 * the current one, resets the settings and initializes the menu; TearDown undoes this in an order
 * that matters. In between, the helpers write scripts and pictures under relative paths, load them
 * as pages, and play key presses by queueing SDL events and running frames of the menu.
 */
#include "ui/MenuTestSupport.h"

#include "app/Settings.h"
#include "game/Game.h"
#include "media/FixtureFiles.h"
#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "platform/MessageBox.h"
#include "support/GLContext.h"
#include "support/KeyboardInput.h"
#include "ui/MenuPages.h"

#include <SDL.h>

#include <fstream>
#include <unistd.h>

namespace {

// Fresh keyboard input, and audible menu sounds so that tests can hear them. A slot cannot be
// loaded once it has been played, so the sounds are loaded before the first menu test plays
// one; a slot that another test left empty (loading a file it lacked) gets the tone again.
void StartServices()
{
    EXPECT_TRUE(testsupport::RestartInput());
    CSoundManager& sounds = CSoundManager::Instance();
    for (const int id : {sound::kMenuSelect, sound::kMenuBegin}) {
        if (sounds.IsDecoded(id))
            continue;
        const fixtures::TempFile tone("menu-tone.wav", fixtures::SineWav(2.0, 440.0, 0.2));
        sounds.CreateSound(tone.Path(), id, false);
    }
}

// Only queues the event; a key counts as pressed once the queue is next read, which is why Tap
// runs a frame after each change.
void PushKey(int scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    event.key.windowID = 0;
    SDL_PushEvent(&event);
}

} // namespace

void MenuTest::SetUp()
{
    REQUIRE_GL_CONTEXT();
    StartServices();
    // An empty hook receives the message boxes while the test runs; TearDown takes it out again.
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
    previousFolder = std::filesystem::current_path();
    // The process id and the test's name keep test runs at the same time out of each other's
    // folders. A leftover under the same name is removed before use.
    scratch = std::filesystem::temp_directory_path() /
              ("bardwyn-menu-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    // Paths such as Assets/bg.bmp are relative, so from here on they lead into the scratch folder.
    std::filesystem::current_path(scratch);

    // The menu takes the brightness (and the options page its bars) from the settings
    // service: the defaults, whatever a test before this one stored there.
    CSettings::Instance().Reset();
    menu.Initialize(800, 600);
    menu.initialsDone = true;
    g_pendingPage = kNoPendingPage;
    TheGame().loadRequested = false;
    TheGame().state = kStateMenu;
}

void MenuTest::TearDown()
{
    // The folder is named only after the check for a GL context, so an empty name means SetUp
    // stopped early. There is nothing to undo then, and no previous folder to return to.
    if (scratch.empty())
        return;
    menu.Shutdown();
    CSettings::Instance().Reset(); // what the options page stored stays with this test
    menu.initialsDone = true;
    menu.highScores = nullptr;
    g_currentPage = 3;
    g_pendingPage = kNoPendingPage;
    TheGame().loadRequested = false;
    TheGame().state = kStateMenu;
    platform::SetMessageBoxHook({});
    // The process has to leave the scratch folder before it is deleted, or its current folder
    // would be gone.
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(scratch);
}

// Creates the folders on the way and replaces an earlier file of that name. Binary mode keeps the
// bytes of pictures unchanged.
void MenuTest::WriteFile(const std::string& path, const std::string& text) const
{
    const std::filesystem::path full = scratch / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
}

void MenuTest::WriteBitmap(const std::string& path, int width, int height, uint32_t (*rgbOfRow)(int row)) const
{
    WriteBitmap(path, width, height, [rgbOfRow](int, int row) { return rgbOfRow(row); });
}

// Writes an uncompressed 24-bit BMP. Its positive height means that row 0 is the bottom line,
// which is the order the callbacks are asked in.
void MenuTest::WriteBitmap(const std::string& path, int width, int height,
                           const std::function<uint32_t(int x, int row)>& rgbAt) const
{
    // BMP rows are padded to a multiple of four bytes: a width of 2 needs 6 and takes 8, so a 2 by
    // 2 picture makes a file of 54 + 16 = 70 bytes.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string bytes(54 + static_cast<size_t>(rowBytes * height), '\0');
    const auto put32 = [&bytes](size_t at, uint32_t value) {
        // The header's numbers are stored lowest byte first, whatever the machine's own order.
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    // The pixels start after the file header of 14 bytes and the info header of 40. Fields not set
    // here stay zero, which for the compression means none.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = rgbAt(x, row);
            const size_t at = 54 + static_cast<size_t>(row * rowBytes + x * 3);
            bytes[at] = static_cast<char>(rgb & 0xFF);             // blue
            bytes[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);  // green
            bytes[at + 2] = static_cast<char>((rgb >> 16) & 0xFF); // red
        }
    }
    WriteFile(path, bytes);
}

// Makes a 2 by 2 picture of one colour, given as 0xRRGGBBAA and stored as blue, green, red, alpha:
// 0x11223344 becomes the bytes 33 22 11 44.
void MenuTest::WriteTarga(const std::string& path, uint32_t rgba) const
{
    std::string bytes(18 + 4 * 4, '\0');
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 32;
    for (size_t i = 0; i < 4; ++i) {
        bytes[18 + i * 4] = static_cast<char>((rgba >> 8) & 0xFF);      // blue
        bytes[18 + i * 4 + 1] = static_cast<char>((rgba >> 16) & 0xFF); // green
        bytes[18 + i * 4 + 2] = static_cast<char>(rgba >> 24);          // red
        bytes[18 + i * 4 + 3] = static_cast<char>(rgba & 0xFF);         // alpha
    }
    WriteFile(path, bytes);
}

// The files are written first so that the new Initialize can find them. Pages loaded earlier are
// lost, so call this before LoadScript.
void MenuTest::ReinitializeWithWhitePictures()
{
    for (const char* name : {"Glow", "select", "back", "continue", "updown", "enter"})
        WriteTarga(std::string("Assets/Images/Menu/") + name + ".tga", 0xFFFFFFFFu);
    menu.Shutdown();
    menu.Initialize(800, 600);
}

// The number must belong to the page table, as Page gives null outside it and the result is
// dereferenced. The reference is the menu's own page and holds until the next Shutdown.
MenuPage& MenuTest::LoadScript(int number, const std::string& script)
{
    const std::string path = "Scripts/Page" + std::to_string(number) + ".lua";
    WriteFile(path, script);
    menu.LoadPage(path, number);
    return *menu.Page(number);
}

bool MenuTest::Frame(float dt) { return menu.Update(dt); }

// Runs frames until the time is used up, or stops at the first one whose Update answers false. One
// second at steps of 0.25 makes four frames; dt must be above zero or the loop would not end.
bool MenuTest::RunFor(float seconds, float dt)
{
    for (float t = 0.0f; t < seconds; t += dt)
        if (!Frame(dt))
            return false;
    return true;
}

void MenuTest::PressKey(int scancode) { PushKey(scancode, true); }
void MenuTest::ReleaseKey(int scancode) { PushKey(scancode, false); }

// The answer comes from the frame that sees the key down, as that is where the menu acts on it;
// the result of the release frame is dropped.
bool MenuTest::Tap(int scancode)
{
    PressKey(scancode);
    const bool result = Frame();
    ReleaseKey(scancode);
    Frame(0.0f); // lets the latches of the strum bar see the key up, without moving time
    return result;
}

bool MenuTest::StrumDown() { return Tap(SDL_SCANCODE_DOWN); }
bool MenuTest::StrumUp() { return Tap(SDL_SCANCODE_UP); }
bool MenuTest::Confirm() { return Tap(SDL_SCANCODE_A); }
bool MenuTest::Back() { return Tap(SDL_SCANCODE_S); }
