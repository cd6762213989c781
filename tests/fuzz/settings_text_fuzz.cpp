// Settings files from anywhere: the reader must never read outside the text, and whatever it keeps
// must print as a file that reads back clean with every value as it was.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "link/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SettingsText text = SettingsText::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const SettingsText back = SettingsText::Parse(text.Print());
    if (!back.Clean() || back.Entries().size() != text.Entries().size()) std::abort();
    for (const SettingsEntry& e : text.Entries()) {
        const std::string* value = back.Find(e.path);
        if (value == nullptr || *value != e.value) std::abort();
    }
    return 0;
}
