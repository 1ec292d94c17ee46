// Reads the input as the user's "options.txt", both as the options object reads it and as the
// start-up reads its language before any engine object exists.
#include "app/Options.h"
#include "app/OptionsFile.h"
#include "app/StartupLanguage.h"
#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const cTempFolder folder;
    folder.Write("options.txt", std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = folder.Path() + "options.txt";
    g_Options = MOptions();
    MOptionsFile::Read(cString(path.c_str()));
    bool opened = false;
    ReadOptionsLanguage(path, opened);
    if (!opened) __builtin_trap();
    return 0;
}
