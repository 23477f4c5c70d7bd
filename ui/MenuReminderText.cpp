// The main menu's reminder text: lines of "Scripts/KZ_MainMenuReminderText.txt" kept for the
// target keyword of the selected button.
#include "ui/MenuSystem.h"

#include "platform/FileSystem.h"
#include "quest/TextLines.h"
#include "ui/MenuSystemInternal.h"

#include <optional>
#include <string_view>

namespace {

constexpr const char* kReminderFile = "Scripts/KZ_MainMenuReminderText.txt";
constexpr size_t kMaxLineLength = 49;
constexpr size_t kMaxKeyLength = 15;
constexpr size_t kMaxFileBytes = 1u << 20;

// The next line; a line too long to be read ends the text there.
bool NextLine(TextLines& lines, std::string_view& line)
{
    const std::optional<std::string_view> next = lines.Next();
    if (next && next->size() <= kMaxLineLength) {
        line = *next;
        return true;
    }
    lines = TextLines({});
    return false;
}

} // namespace

void CMenuSystem::ReloadReminderText()
{
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(kReminderFile, bytes, kMaxFileBytes))
        return;
    reminderLines.clear();

    std::string key;
    if (MenuPage* mainMenu = Page(menu::kMainMenuPage))
        if (const MenuButton* selected = mainMenu->SelectedButton())
            key = CutText(selected->target, kMaxKeyLength);

    TextLines lines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::string_view line;
    while (NextLine(lines, line) && line != "END") {
        if (line != key)
            continue;
        while (NextLine(lines, line) && line != "ENDTEXT")
            reminderLines.emplace_back(line);
    }
}
