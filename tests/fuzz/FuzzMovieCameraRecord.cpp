// Reads the input as one movie-camera position record from the network, then writes what it read
// back, as the record messages do.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/MovieCameraPosition.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A record travels inside one packet of at most 1,124 bytes.
    if (size > 1124) size = 1124;
    cBitReader reader(data, static_cast<int32_t>(size));
    MovieCameraPosition record;
    if (!record.ReadBits(reader)) return 0;
    std::vector<uint8_t> out(4096);
    cBitWriter writer(out.data(), static_cast<int32_t>(out.size()));
    record.WriteBits(writer);
    return 0;
}
