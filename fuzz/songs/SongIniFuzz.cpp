// song.ini on arbitrary bytes: bounded, and every value comes out as valid UTF-8.
#include "songs/SongIni.h"
#include "songs/TextDecoding.h"

#include <cstdlib>

// Parses the input as song.ini and checks the plain and the display text of four keys. Numbers and
// flags are read only to exercise their conversions. The raw bytes also go straight through
// decoding and tag stripping.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const songs::SongIni ini = songs::SongIni::Parse(bytes);
    for (const char* key : {"name", "artist", "delay", "hopo_frequency"}) {
        if (!songs::IsValidUtf8(ini.Text(key)) || !songs::IsValidUtf8(ini.DisplayText(key)))
            std::abort();
        (void)ini.Number(key);
        (void)ini.Flag(key);
    }
    if (!songs::IsValidUtf8(songs::StripRichTextTags(songs::DecodeText(bytes))))
        std::abort();
    return 0;
}
