// One packet body per input, handed to the fixture of fuzz/PlaneMessagesPacket.h.
#include "fuzz/PlaneMessagesPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunPlaneMessagePacket(data, size);
}
