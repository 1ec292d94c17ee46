// Reads the input as a shader definition file and writes the HLSL of the pass that pairs it with
// itself, in the render mode and with the analysis masks its size and first bytes pick.
#include "FuzzFiles.h"
#include "render/shaders/RenderStateNames.h"
#include "render/shaders/ShaderFileDesc.h"
#include "render/shaders/ShaderGenerator.h"
#include "render/shaders/SystemConstants.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cRenderStateNames* names = new cRenderStateNames();
    static cSystemConstants* constants = new cSystemConstants();
    (void)names;
    (void)constants;
    StoreInput("shaderfx/fuzz.shfx", data, size);
    cShaderFileDesc desc;
    desc.Read(cString("shaderfx/fuzz.shfx"), 3);
    desc.renderMode = static_cast<int32_t>(size % cShaderFileDesc::kRenderModeCount);
    cShaderGenerator::sOptions options;
    options.rtCount = desc.rtCount;
    options.writeDepth = desc.writeDepth;
    options.visibilityFade = desc.visibilityFade;
    options.hardwareShadowCompare = size % 2 == 1;
    cShaderGenerator generator(desc, desc, options);
    generator.WriteAnalysisPixelShader();
    uint32_t texcoord[cShaderGenerator::kTexcoordMasks] = {}, color[cShaderGenerator::kColorMasks] = {};
    for (size_t i = 0; i < size && i < 12; ++i)
        (i < 10 ? texcoord[i] : color[i - 10]) = data[i] & 15u;
    std::string vertex, pixel;
    generator.WriteFinalShaders(texcoord, color, vertex, pixel);
    return 0;
}
