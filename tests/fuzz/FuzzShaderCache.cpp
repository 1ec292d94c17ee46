// Reads the input as a compiled-shader cache file.
#include "render/shaders/ShaderCache.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<cShaderCache::sEntry> entries;
    cShaderCache::Parse({data, size}, entries);
    return 0;
}
