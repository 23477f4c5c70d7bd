// The main menu's reminder text: lines of "Scripts/KZ_MainMenuReminderText.txt" kept for the
// target keyword of the selected button.
#include "ui/MenuSystem.h"

#include "platform/FileSystem.h"
#include "ui/MenuSystemInternal.h"

#include <string_view>

namespace {

constexpr const char* kReminderFile = "Scripts/KZ_MainMenuReminderText.txt";
constexpr size_t kMaxLineLength = 49;
constexpr size_t kMaxKeyLength = 15;
constexpr size_t kMaxFileBytes = 1u << 20;

// Hands out the lines of a text one by one, without their line ends ("\n" or "\r\n").
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest(text) {}

    // False at the end of the text; a line too long to be read ends the text there.
    bool Next(std::string_view& line)
    {
        if (rest.empty())
            return false;
        const size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() <= kMaxLineLength)
            return true;
        rest = {};
        return false;
    }

private:
    std::string_view rest;
};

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

    LineReader reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::string_view line;
    while (reader.Next(line) && line != "END") {
        if (line != key)
            continue;
        while (reader.Next(line) && line != "ENDTEXT")
            reminderLines.emplace_back(line);
    }
}
