// Reads the input as the layer's compiled shader code.
#include "platform/graphics/ShaderCode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::sShaderCode code;
    platform::ReadShaderCode({data, size}, code);
    return 0;
}
