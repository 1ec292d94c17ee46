// Reads the input as a shader definition file.
#include "FuzzFiles.h"
#include "render/shaders/RenderStateNames.h"
#include "render/shaders/ShaderFileDesc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cRenderStateNames* names = new cRenderStateNames();
    (void)names;
    StoreInput("shaderfx/fuzz.shfx", data, size);
    cShaderFileDesc desc;
    desc.Read(cString("shaderfx/fuzz.shfx"), 3);
    return 0;
}
