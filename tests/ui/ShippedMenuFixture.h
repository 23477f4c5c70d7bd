#pragma once
// The page scripts that ship with the game, loaded as start-up loads them, in a scratch
// working folder that reaches the generated data: the set-up of every test of the shipped
// menus. Skipped when the build generated no data.
#include "ui/MenuTestSupport.h"

#include <string>
#include <vector>

struct ShippedPage {
    const char* script;
    int page;
    std::vector<std::string> targets; // its buttons' targets, in order
};

// Start-up's order and page numbers.
const std::vector<ShippedPage>& ShippedPages();

class ShippedMenuTest : public MenuTest {
protected:
    // The scripts are copied (nothing a test does reaches the build's data), the pictures
    // linked; the menu is initialised again with its own pictures and loads every page.
    void SetUp() override;
};
