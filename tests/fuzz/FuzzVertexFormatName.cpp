// Reads the input as a ".mvfm" vertex-format name.
#include "render/resources/VertexFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cVertexFormat> format;
    format.Attach(cVertexFormat::CreateFromName(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (format) format->GetStride();
    return 0;
}
