#pragma once
// The record of one menu page, filled by its script at start-up and read every frame.
#include <string>
#include <string_view>
#include <vector>

// The running entry or exit effect of a page.
enum class MenuEffect : int {
    None = -1,     // no effect; the page switches at once when another page is pending
    Idle = 0,      // an effect has ended; the page is at rest
    FadingIn = 1,  // alpha rises to 1
    FadingOut = 2, // alpha falls to 0
    AutoFade = 3,  // set by a script; becomes FadingIn and arms the automatic leaving
    TextSlide = 4, // the labels move from their offset to their places; navigation is locked
};

struct MenuColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct MenuButton {
    static constexpr size_t kMaxLabel = 31;
    static constexpr size_t kMaxTarget = 511;

    std::string label;  // the text shown
    std::string target; // the keyword that says what confirming the button does
    float x = 0.0f, y = 0.0f;
    bool selected = false;
};

struct MenuPage {
    static constexpr size_t kMaxPath = 511;
    static constexpr size_t kMaxTitle = 31;

    std::string scriptPath;
    std::string title;
    float titleX = 0.0f, titleY = 0.0f;
    MenuColor normalColor;   // buttons that are not selected
    MenuColor selectedColor; // the selected button
    MenuColor titleColor;
    float alpha = 1.0f; // fade factor multiplied into every alpha of the page
    std::string backgroundPath;
    bool hasBackground = false;
    MenuEffect effect = MenuEffect::None;
    float effectDuration = 0.0f; // seconds of a fade or a slide
    float slideX = 0.0f, slideY = 0.0f; // current offset of all labels
    std::vector<MenuButton> buttons;    // in the order the script added them

    // Index of the one selected button, or -1 when none is.
    int SelectedIndex() const;
    MenuButton* SelectedButton();
    // Makes button index the only selected one; an index out of range deselects all.
    void Select(int index);
};

// text cut to at most maxLength characters.
std::string CutText(std::string_view text, size_t maxLength);
