// Loads the input as the settings file ("settings.txt") of a file-backed settings store, then
// writes one value, which saves the whole store again, and loads the saved file: whatever the
// input held, the value written must read back unchanged.
#include "platform/settings/SettingsStore.h"
#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const cTempFolder folder;
    folder.Write("settings.txt", std::string(reinterpret_cast<const char*>(data), size));
    const std::string key = "SOFTWARE\\Fuzz";
    const std::string text = "a=b\\n[c]\n\r\\";
    {
        platform::cSettingsStore store(folder.Path());
        std::string value;
        store.ReadText(key, "text", value);
        if (!store.WriteText(key, "text", text)) return 0;
    }
    platform::cSettingsStore again(folder.Path());
    std::string value;
    if (!again.ReadText(key, "text", value) || value != text) __builtin_trap();
    return 0;
}
