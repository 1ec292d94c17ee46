// Reads the input as a localised text file (".lan") and as a case table (".lanx"), then resolves
// keys with every escape over what was read.
#include "gui/text/LocText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cLocText texts;
    texts.ParseTextFile(data, size);
    texts.ParseCaseTable(data, size);
    texts.SetEntry("fuzz.loop", u"#fuzz.loop#x##y#:#");
    for (const char* key : {"fuzz.loop", "^fuzz.loop", "a.b|^.c||", "^.\xE9|#|##"}) {
        std::u16string out;
        texts.GetText(out, key);
        texts.UpperText(out);
    }
    return 0;
}
