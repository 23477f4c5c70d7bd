/*
 * Keeps the selection as a flag on each button and finds it by search. Select rewrites every flag,
 * so at most one stays set, and -1 or a null pointer reports none.
 */
#include "ui/MenuPage.h"

int MenuPage::SelectedIndex() const
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].selected)
            return static_cast<int>(i);
    return -1;
}

MenuButton* MenuPage::SelectedButton()
{
    const int index = SelectedIndex();
    return index < 0 ? nullptr : &buttons[static_cast<size_t>(index)];
}

void MenuPage::Select(int index)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].selected = static_cast<int>(i) == index;
}

std::string CutText(std::string_view text, size_t maxLength)
{
    return std::string(text.substr(0, maxLength));
}
