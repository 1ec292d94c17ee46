// One packet body per input, handed to the fixture of fuzz/NetDispatchPacket.h.
#include "fuzz/NetDispatchPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunNetDispatchPacket(data, size);
}
