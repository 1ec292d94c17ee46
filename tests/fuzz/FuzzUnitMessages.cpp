// One packet body per input, handed to the fixture of fuzz/UnitMessagesPacket.h.
#include "fuzz/UnitMessagesPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunUnitMessagePacket(data, size);
}
