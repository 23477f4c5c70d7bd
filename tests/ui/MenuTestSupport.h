#pragma once
// A menu system on a real GL context with the real input wrapper, run in a scratch working
// folder that holds the scripts and data files a test writes. Keys are pushed as SDL events,
// so they reach the menu exactly as the player's keys do.
#include "ui/MenuSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text to path (relative to the scratch folder), creating its folders.
    void WriteFile(const std::string& path, const std::string& text) const;
    // A 24-bit bitmap of width by height pixels, bottom row first as bitmaps store them;
    // rgbOfRow gives the colour of each row counted from the bottom.
    void WriteBitmap(const std::string& path, int width, int height, uint32_t (*rgbOfRow)(int row)) const;
    // ... with each pixel's colour; rows count from the bottom as the file stores them.
    void WriteBitmap(const std::string& path, int width, int height, const std::function<uint32_t(int x, int row)>& rgbAt) const;
    // A 32-bit Targa of 2 by 2 pixels of one colour, RGBA.
    void WriteTarga(const std::string& path, uint32_t rgba) const;
    // Writes the overlay pictures the menu loads at Initialize (glow, hints) as opaque white
    // and initialises the menu again so that it has them.
    void ReinitializeWithWhitePictures();
    // Writes the script and loads it as page number; returns the page's record.
    MenuPage& LoadScript(int number, const std::string& script);

    // One menu frame of dt seconds; the result of CMenuSystem::Update.
    bool Frame(float dt = 0.01f);
    // Frames of dt until seconds have passed; false as soon as the menu hands back.
    bool RunFor(float seconds, float dt = 0.01f);

    // Each presses a key in a frame of 0.01 s and releases it in a frame of no time; the
    // result is that of the frame with the key down.
    bool StrumDown();
    bool StrumUp();
    bool Confirm();
    bool Back();
    // Queues a key event for the next frame (SDL scancodes).
    static void PressKey(int scancode);
    static void ReleaseKey(int scancode);

    CMenuSystem& menu = CMenuSystem::Instance();
    std::filesystem::path scratch;

private:
    bool Tap(int scancode);
    std::filesystem::path previousFolder;
};
