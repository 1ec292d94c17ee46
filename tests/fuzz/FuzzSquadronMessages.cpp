// One packet body per input, handed to the fixture of fuzz/SquadronMessagesPacket.h.
#include "fuzz/SquadronMessagesPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunSquadronMessagePacket(data, size);
}
