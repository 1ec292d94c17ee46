#pragma once
// The layer's compiled shader format: what CreateVertexShader and CreatePixelShader take in place
// of Direct3D 9 bytecode, and what the shader cache stores.
//
// Layout (all numbers 32-bit little-endian):
//   "VDSH", version (1), stage (0 vertex, 1 pixel), register count (vec4s of the constant file
//   the GLSL declares, at most 256),
//   constant count, then per constant: register, register count, name length, name bytes,
//   sampler count, then per sampler: sampler register, name length, name bytes,
//   GLSL length, GLSL bytes (no terminating zero).
//
// The GLSL (version 330 core) follows these rules, which the gl backend relies on:
// - The float constant file is "uniform vec4 vd_vc[N]" (vertex) or "vd_pc[N]" (pixel), register N
//   being element N.
// - Samplers are named "vd_s<register>" (pixel stage) and "vd_vs<register>" (vertex stage).
// - Vertex inputs sit at the fixed locations of AttributeLocation (usage and index).
// - Varyings are named after their semantic ("vd_TEXCOORD0"), so the two stages link by name.
// - A vertex stage declares "uniform vec4 vd_halfPixel" and moves its position by it, which gives
//   Direct3D 9's pixel centres.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t kShaderCodeVersion = 1;
constexpr uint32_t kConstantRegisterCount = 256;

struct sShaderConstant {
    std::string name;
    uint32_t reg = 0;
    uint32_t count = 1;
};

struct sShaderSampler {
    std::string name;
    uint32_t reg = 0;
};

struct sShaderCode {
    bool pixel = false;
    uint32_t registerCount = 0;
    std::vector<sShaderConstant> constants;
    std::vector<sShaderSampler> samplers;
    std::string glsl;
};

std::vector<uint8_t> WriteShaderCode(const sShaderCode& code);
// False for anything that is not a whole, well-formed shader of this format.
bool ReadShaderCode(std::span<const uint8_t> bytes, sShaderCode& code);

// Direct3D 9 declaration usages.
enum : uint8_t {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_TESSFACTOR = 8,
    D3DDECLUSAGE_POSITIONT = 9,
    D3DDECLUSAGE_COLOR = 10,
    D3DDECLUSAGE_FOG = 11,
    D3DDECLUSAGE_DEPTH = 12,
    D3DDECLUSAGE_SAMPLE = 13,
};

// The fixed attribute location of a vertex input (GL offers 16): POSITION0 0, BLENDWEIGHT0 1,
// BLENDINDICES0 2, NORMAL0 3, COLOR0 4, COLOR1 5, TANGENT0 6, BINORMAL0 7, TEXCOORD0-7 8-15;
// -1 for any other.
int32_t AttributeLocation(uint32_t usage, uint32_t index);
// The usage of a semantic's name ("TEXCOORD"), without its number, as upper case; -1 if unknown.
int32_t UsageOfSemantic(const std::string& name);

} // namespace platform
