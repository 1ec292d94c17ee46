// One creation record and packet body per input, handed to the fixture of
// fuzz/AirBaseMessagesPacket.h.
#include "fuzz/AirBaseMessagesPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunAirBaseMessagePacket(data, size);
}
