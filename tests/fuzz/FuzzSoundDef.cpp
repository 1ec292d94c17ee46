// Reads the input as a sound definition's ".def" text.
#include "FuzzFiles.h"
#include "media/SoundParameters.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput("sound/fuzz.def", data, size);
    sSoundParameters params;
    ParseSoundDef("sound/fuzz.def", params);
    // A pitch of 0 would give the sample no frequency.
    if (params.pitch == 0.0f) __builtin_trap();
    return 0;
}
