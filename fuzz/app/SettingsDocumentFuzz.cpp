// The settings file's text: any bytes parse, writing back and reading again gives the same
// text, and a value stored into the parsed text is the one found afterwards.
#include "app/SettingsDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CSettingsDocument document = CSettingsDocument::Parse(text);
    const std::string written = document.Text();
    if (CSettingsDocument::Parse(written).Text() != written)
        std::abort();

    document.Set("sound", "music_volume", "0.5");
    document.SetAll("library", "folder", {"/a", "/b"});
    const CSettingsDocument reread = CSettingsDocument::Parse(document.Text());
    const std::string* value = reread.Find("sound", "music_volume");
    if (!value || *value != "0.5" || reread.FindAll("library", "folder") != std::vector<std::string>{"/a", "/b"})
        std::abort();
    return 0;
}
