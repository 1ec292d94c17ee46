// The developer modes' part of building a pass: the generator writes the pixel text with every
// interpolator component, the compile's listing tells which components the pixel code reads, and
// the vertex and final pixel texts are written for those and compiled.
#include "render/Renderer.h"
#include "render/shaders/ShaderGenerator.h"
#include "render/shaders/ShaderPass.h"

#include <cstring>

using namespace platform;

bool GenerateShaderPair(const sShaderPassOptions& options, cGraphicsShader** vertex, cGraphicsShader** pixel) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !options.main || !options.combiner) return false;
    const cShaderFileDesc& main = *options.main;
    cShaderGenerator::sOptions generatorOptions;
    generatorOptions.rtCount = options.rtCount;
    generatorOptions.writeDepth = options.writeDepth;
    generatorOptions.visibilityFade = options.visibilityFade;
    generatorOptions.hardwareShadowCompare = options.hardwareShadowCompare;
    generatorOptions.shaderModel = options.shaderModel;
    generatorOptions.receiveShadows = options.receiveShadows;
    generatorOptions.name = options.name;
    cShaderGenerator generator(main, *options.combiner, generatorOptions);
    // The listings are written under the pass's cache entry name.
    const char* slash = std::strrchr(options.name.CStr(), '/');
    const cString dumpName(slash ? slash + 1 : options.name.CStr());

    uint32_t texcoordMasks[cShaderGenerator::kTexcoordMasks] = {};
    uint32_t colorMasks[cShaderGenerator::kColorMasks] = {};
    cGraphicsShader* analysis = nullptr;
    const std::string& analysisText = generator.WriteAnalysisPixelShader();
    if (!Succeeded(renderer->CompilePixelShader(dumpName, main.psVersion.CStr(), analysisText.c_str(), &analysis,
                                                texcoordMasks, colorMasks)))
        return false;
    if (analysis) analysis->Release();

    std::string vertexText, pixelText;
    if (!generator.WriteFinalShaders(texcoordMasks, colorMasks, vertexText, pixelText)) return false;
    cGraphicsShader* vertexShader = nullptr;
    if (!Succeeded(renderer->CompileVertexShader(dumpName, main.vsVersion.CStr(), vertexText.c_str(), &vertexShader)) ||
        !vertexShader)
        return false;
    uint32_t finalMasks[cShaderGenerator::kTexcoordMasks] = {cRenderer::kFinalCompileMark};
    uint32_t finalColorMasks[cShaderGenerator::kColorMasks] = {};
    cGraphicsShader* pixelShader = nullptr;
    if (!Succeeded(renderer->CompilePixelShader(dumpName, main.psVersion.CStr(), pixelText.c_str(), &pixelShader,
                                                finalMasks, finalColorMasks)) ||
        !pixelShader) {
        vertexShader->Release();
        return false;
    }
    *vertex = vertexShader;
    *pixel = pixelShader;
    return true;
}
