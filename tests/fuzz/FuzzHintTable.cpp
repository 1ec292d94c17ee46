// Reads the input as the hint table and asks for a hint of each test id.
#include "FuzzFiles.h"
#include "mission/HintSystem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput(MHintSystem::kFileName, data, size);
    MHintSystem hints;
    hints.Load();
    for (const char* id : {"a", "b", "c"}) {
        hints.ShowHintForced(cString(id));
        hints.AddStoredHint(cString(id));
        hints.RemoveStoredHint(cString(id));
    }
    return 0;
}
