// Reads the input as a sample bank (".fsb"); a bank that reads must hold exactly what its table
// promises.
#include "platform/sound/SoundBankFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::sSubSound> subSounds;
    std::string error;
    if (!platform::ReadSoundBankFile(data, size, subSounds, error)) return 0;
    for (const platform::sSubSound& sub : subSounds) {
        if (sub.samples.size() != size_t{sub.frames} * sub.channels || sub.loopEnd > sub.frames) __builtin_trap();
    }
    return 0;
}
