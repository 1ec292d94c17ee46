// Reads the input as a DDS file.
#include "platform/graphics/DdsReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::sDdsImage image;
    platform::ReadDds({data, size}, image);
    return 0;
}
