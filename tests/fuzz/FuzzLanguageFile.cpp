// Reads the input as a language file ("lockit/<name>.lng") into the language table. The names a
// language file gives become folder and file names: whatever the table takes must be plain.
#include "FuzzFiles.h"
#include "app/Options.h"
#include "app/OptionsFile.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsPlain(const cString& name) {
    for (const char* c = name.CStr(); *c; ++c) {
        if (*c == '/' || *c == '\\' || *c == '.' || *c == ':') return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput("lockit/english.lng", data, size);
    GetLanguageTable().clear();
    MOptionsFile::LoadLanguages();
    for (const LanguageEntry& entry : GetLanguageTable()) {
        if (!IsPlain(entry.lanfile) || !IsPlain(entry.voice_dir) || !IsPlain(entry.fontpath)) __builtin_trap();
    }
    return 0;
}
