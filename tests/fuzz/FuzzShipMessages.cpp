// One packet body per input, handed to the fixture of fuzz/ShipMessagesPacket.h.
#include "fuzz/ShipMessagesPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunShipMessagePacket(data, size);
}
