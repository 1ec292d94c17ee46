#include "render/shaders/ShaderGenerator.h"

#include "core/DebugLog.h"
#include "core/text/AppendFormat.h"
#include "render/shaders/SystemConstants.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>

namespace {

// The fixed functions, each one line with tabs and blanks where line breaks would be.
constexpr const char* kShadowFadeOut = " \t\tfloat4 GetShadowFadeOut(float3 Normal, float3 LightDir) \t\t{ "
                                       "\t\t\treturn float4(0,0,0,0); \t\t\tfloat4 CosAngle = "
                                       "dot(Normal,LightDir); \t\t\t\t\t\tif (CosAngle.x<0) \t\t\t{ "
                                       "\t\t\t\treturn float4(0,0,0,0); \t\t\t} \t\t\telse \t\t\t{ \t\t\t\treturn "
                                       "float4(1,1,1,1) - CosAngle; \t\t\t} \t\t}";
constexpr const char* kAmbientFogVertex = " \t\t\t\t float4 GetAmbient(float3 i_Norm) \t\t\t\t { \t\t\t\t float3 "
                                          "norm = i_Norm * i_Norm; \t\t\t\t float3 isNegative = i_Norm < 0; \t\t\t\t "
                                          "float4 ambi = \tnorm.x * cAmbientCube[isNegative.x] + "
                                          "\t\t\t\t\t\t\t\tnorm.y * cAmbientCube[isNegative.y + 2] + "
                                          "\t\t\t\t\t\t\t\tnorm.z * cAmbientCube[isNegative.z + 4]; \t\t\t\t return "
                                          "ambi; \t\t\t\t } \t\t\t\t float4 GetFog(float3 i_Eye2Vec) \t\t\t\t { "
                                          "\t\t\t\t float2 dir = i_Eye2Vec.xz; \t\t\t\t float2 dir_power = dir * "
                                          "dir; \t\t\t\t float2 isNegative = dir < 0; \t\t\t\t float4 fogcol = "
                                          "\tdir_power.x * cFogDirColor4[isNegative.x] + "
                                          "\t\t\t\t\t\t\t\t\tdir_power.y * cFogDirColor4[isNegative.y + 2]; \t\t\t\t "
                                          "return lerp(   fogcol, cFogColor, abs( dot(i_Eye2Vec,float3(0,-1,0)) )    "
                                          "); \t\t\t\t }";
constexpr const char* kAmbientFogPixel = " \t\t\t\t float4 GetAmbient(float3 i_Norm) \t\t\t\t { \t\t\t\t\t float3 "
                                         "norm = i_Norm * i_Norm; \t\t\t\t\t float3 isNegative = i_Norm < 0; "
                                         "\t\t\t\t\t float4 ambi = \tnorm.x * cAmbientCube[isNegative.x] + "
                                         "\t\t\t\t\t\t\t\t\tnorm.y * cAmbientCube[isNegative.y + 2] + "
                                         "\t\t\t\t\t\t\t\t\tnorm.z * cAmbientCube[isNegative.z + 4]; \t\t\t\t\t "
                                         "return ambi; \t\t\t\t } \t\t\t\t float4 GetFog(float3 i_Eye2Vec) \t\t\t\t "
                                         "{ \t\t\t\t\t float2 dir = i_Eye2Vec.xz; \t\t\t\t\t float2 dir_power = dir "
                                         "* dir; \t\t\t\t\t float2 isNegative = dir < 0; \t\t\t\t\t float4 fogcol = "
                                         "\tdir_power.x * cFogDirColor4[isNegative.x] + "
                                         "\t\t\t\t\t\t\t\t\t\tdir_power.y * cFogDirColor4[isNegative.y + 2]; "
                                         "\t\t\t\t\t return lerp(   fogcol, cFogColor, abs( "
                                         "dot(i_Eye2Vec,float3(0,-1,0)) )    ); \t\t\t\t }";
constexpr const char* kSrgbReads = " \t\t\t\tinline float4 tex2D_sRGB(sampler2D Tex, float2 UV) \t\t\t\t{ "
                                   "\t\t\t\t\tfloat4 col = tex2D(Tex,UV); \t\t\t\t\tcol = "
                                   "float4(pow(col.xyz,2.2),col.a); \t\t\t\t\treturn col; \t\t\t\t} "
                                   "\t\t\t\tinline float4 tex2Dproj_sRGB(sampler2D Tex, float4 UV) \t\t\t\t{ "
                                   "\t\t\t\t\tfloat4 col = tex2Dproj(Tex,UV); \t\t\t\t\tcol = "
                                   "float4(pow(col.xyz,2.2),col.a); \t\t\t\t\treturn col; \t\t\t\t} "
                                   "\t\t\t\tinline float4 tex2Dlod_sRGB(sampler2D Tex, float4 UV) \t\t\t\t{ "
                                   "\t\t\t\t\tfloat4 col = tex2Dlod(Tex,UV); \t\t\t\t\tcol = "
                                   "float4(pow(col.xyz,2.2),col.a); \t\t\t\t\treturn col; \t\t\t\t}";
constexpr const char* kShadowHead = " \t\tfloat4 GetShadow(sampler2D ShadowBufferSampler, float4 WorldPos, "
                                    "float4 UV0, float4 UV1, float4 UV2, float4 UV3, float ShadowMultiplier = "
                                    "1.0) \t\t{ \t\t\tfloat4 ShadowTC; \t\t\tfloat4 shadowfade = "
                                    "float4(0,0,0,0); \t\t\t\t\t\tif (WorldPos.z>0) \t\t\t{ "
                                    "\t\t\t\tshadowfade=saturate((WorldPos.w+200)/200); \t\t\t\tShadowTC=UV3; "
                                    "\t\t\t} \t\t\telse \t\t\tif (WorldPos.y>0) ShadowTC=UV2; \t\t\telse "
                                    "\t\t\tif (WorldPos.x>0) ShadowTC=UV1; \t\t\telse \t\t\tShadowTC=UV0; "
                                    "\t\t\t";
constexpr const char* kShadowBodyHardware[] = {
    "float4 shadowpos = float4(ShadowTC.xy/ShadowTC.w,saturate(ShadowTC.z),1);",
    "return tex2Dproj(ShadowBufferSampler, "
    "shadowpos)*ShadowMultiplier+shadowfade;"};
constexpr const char* kShadowBody = " \t\t\t\tfloat4   shadowMapVals[4]; \t\t\t\t\t\t\t\tfloat2 "
                                    "g_vFullTexelOffset = cShadowMapSizeData.zw; \t\t\t\t\t\t\t\tfloat2  "
                                    "quadOffsets[4]={ \t\t\t\t\t{  0.0f,  0.0f }, \t\t\t\t\t{  1.0f,  0.0f }, "
                                    "\t\t\t\t\t{  0.0f,  1.0f }, \t\t\t\t\t{  1.0f,  1.0f }, \t\t\t\t\t}; "
                                    "\t\t\t\t\t\t\t\tShadowTC.xy/=ShadowTC.w; \t\t\t\tfloat dist = "
                                    "saturate(ShadowTC.z); \t\t\t\t\t\t\t\tshadowMapVals[0] = "
                                    "tex2D(ShadowBufferSampler, ShadowTC.xy + (g_vFullTexelOffset * "
                                    "quadOffsets[0]) ).rrrr; \t\t\t\tshadowMapVals[1] = "
                                    "tex2D(ShadowBufferSampler, ShadowTC.xy + (g_vFullTexelOffset * "
                                    "quadOffsets[1]) ).rrrr; \t\t\t\tshadowMapVals[2] = "
                                    "tex2D(ShadowBufferSampler, ShadowTC.xy + (g_vFullTexelOffset * "
                                    "quadOffsets[2]) ).rrrr; \t\t\t\tshadowMapVals[3] = "
                                    "tex2D(ShadowBufferSampler, ShadowTC.xy + (g_vFullTexelOffset * "
                                    "quadOffsets[3]) ).rrrr; \t\t\t\t\t\t\t\tshadowMapVals[0].rgba = dist < "
                                    "shadowMapVals[0].r ? 1 : 0; \t\t\t\tshadowMapVals[1].rgba = dist < "
                                    "shadowMapVals[1].r ? 1 : 0; \t\t\t\tshadowMapVals[2].rgba = dist < "
                                    "shadowMapVals[2].r ? 1 : 0; \t\t\t\tshadowMapVals[3].rgba = dist < "
                                    "shadowMapVals[3].r ? 1 : 0; \t\t\t\t\t\t\t\tfloat2 pFrac = "
                                    "frac(ShadowTC.xy*cShadowMapSizeData.xy); \t\t\t\t\t\t\t\tfloat4 shadowval "
                                    "= lerp( lerp( shadowMapVals[0], shadowMapVals[1], pFrac.xxxx), "
                                    "\t\t\t\t\t\t\t\t\t\t lerp( shadowMapVals[2], shadowMapVals[3], "
                                    "pFrac.xxxx), pFrac.yyyy); \t\t\t\t\t\t\t\treturn "
                                    "shadowfade+shadowval*ShadowMultiplier;";
constexpr const char* kMapShadowHead = " \t\t\t\t float4 GetMapShadow(sampler2D ShadowBufferSampler, float4 UV0) "
                                       "\t\t\t\t { \t\t\t\t float4 ShadowTC; \t\t\t\t ShadowTC=UV0; \t\t\t\t ";
constexpr const char* kMapShadowBodyHardware[] = {
    "float4 shadowpos = float4(ShadowTC.xy/ShadowTC.w,saturate(ShadowTC.z),1);",
    "return tex2Dproj(ShadowBufferSampler, shadowpos);"};
constexpr const char* kMapShadowBody = " \t\t\t\t\t float4   shadowMapVals[4]; \t\t\t\t\t \t\t\t\t\t float2 "
                                       "g_vFullTexelOffset = float2( 1.0f / 2048.0f, 1.0f / 2048.0f ); \t\t\t\t\t "
                                       "\t\t\t\t\t float2  quadOffsets[4]={ \t\t\t\t\t {  0.0f,  0.0f }, "
                                       "\t\t\t\t\t {  1.0f,  0.0f }, \t\t\t\t\t {  0.0f,  1.0f }, \t\t\t\t\t {  "
                                       "1.0f,  1.0f }, \t\t\t\t\t }; \t\t\t\t\t \t\t\t\t\t "
                                       "ShadowTC.xy/=ShadowTC.w; \t\t\t\t\t float dist = saturate(ShadowTC.z); "
                                       "\t\t\t\t\t \t\t\t\t\t shadowMapVals[0] = tex2D(ShadowBufferSampler, "
                                       "ShadowTC.xy + (g_vFullTexelOffset * quadOffsets[0]) ).rrrr; \t\t\t\t\t "
                                       "shadowMapVals[1] = tex2D(ShadowBufferSampler, ShadowTC.xy + "
                                       "(g_vFullTexelOffset * quadOffsets[1]) ).rrrr; \t\t\t\t\t shadowMapVals[2] "
                                       "= tex2D(ShadowBufferSampler, ShadowTC.xy + (g_vFullTexelOffset * "
                                       "quadOffsets[2]) ).rrrr; \t\t\t\t\t shadowMapVals[3] = "
                                       "tex2D(ShadowBufferSampler, ShadowTC.xy + (g_vFullTexelOffset * "
                                       "quadOffsets[3]) ).rrrr; \t\t\t\t\t \t\t\t\t\t shadowMapVals[0].rgba = "
                                       "dist < shadowMapVals[0].r ? 1 : 0; \t\t\t\t\t shadowMapVals[1].rgba = "
                                       "dist < shadowMapVals[1].r ? 1 : 0; \t\t\t\t\t shadowMapVals[2].rgba = "
                                       "dist < shadowMapVals[2].r ? 1 : 0; \t\t\t\t\t shadowMapVals[3].rgba = "
                                       "dist < shadowMapVals[3].r ? 1 : 0; \t\t\t\t\t \t\t\t\t\t float2 pFrac = "
                                       "frac(ShadowTC.xy*2048.0); \t\t\t\t\t \t\t\t\t\t float4 shadowval = lerp( "
                                       "lerp( shadowMapVals[0], shadowMapVals[1], pFrac.xxxx), \t\t\t\t\t lerp( "
                                       "shadowMapVals[2], shadowMapVals[3], pFrac.xxxx), pFrac.yyyy); \t\t\t\t\t "
                                       "\t\t\t\t\t return shadowval;";

constexpr char kComponents[] = "xyzw";

cShaderVariable Member(const char* name, int32_t components) {
    cShaderVariable member;
    member.name = name;
    member.valueType = cShaderVariable::kFloat;
    member.components = components;
    return member;
}

std::vector<cShaderVariable> VertexSystemValues() {
    return {Member("ScreenSpacePos", 4), Member("ObjectSpacePos", 4), Member("WorldSpacePos", 4),
            Member("Normal", 3),         Member("Tangent", 3),        Member("BiNormal", 3),
            Member("CustomValue0", 1),   Member("CustomValue1", 1),   Member("CustomValue2", 1),
            Member("CustomValue3", 1),   Member("CustomVec2_0", 2),   Member("CustomVec2_1", 2),
            Member("CustomVec2_2", 2),   Member("CustomVec2_3", 2),   Member("CustomVec4_0", 4),
            Member("CustomVec4_1", 4)};
}

std::vector<cShaderVariable> PixelSystemValues() {
    return {
        Member("DiffuseColor", 4), Member("SpecularColor", 4), Member("EmissiveColor", 4), Member("SpecularPower", 1),
        Member("Normal", 3),       Member("Depth", 1),         Member("CustomValue0", 1),  Member("CustomValue1", 1),
        Member("CustomValue2", 1), Member("CustomValue3", 1),  Member("CustomVec2_0", 2),  Member("CustomVec2_1", 2),
        Member("CustomVec2_2", 2), Member("CustomVec2_3", 2),  Member("CustomVec4_0", 4),  Member("CustomVec4_1", 4)};
}

// Every component a member has, as the full packing lays it out (at most four).
int32_t FullMask(int32_t components) {
    return components <= 0 ? 0 : components >= 4 ? 15 : (1 << components) - 1;
}

// The declaration of a struct member: type, component count, name and optionally its semantic.
std::string Declaration(const cShaderVariable& member, bool semantics) {
    std::string out = member.valueType == cShaderVariable::kFloat ? "float"
                      : member.valueType == cShaderVariable::kInt ? "int"
                                                                  : "";
    if (member.components >= 2) out += std::to_string(member.components);
    out += "\t\t";
    out += member.name.CStr();
    if (semantics) {
        out += "\t\t : ";
        out += cShaderVariable::SemanticName(member.semantic);
        out += std::to_string(member.semanticIndex);
    }
    out += ";";
    return out;
}

// The name of the member a slot (or the fog index) refers to. Slots come from packing one list and may be written with
// another: an index past that list's end names nothing.
const char* NameAt(const std::vector<cShaderVariable>& list, uint16_t slot) {
    const size_t k = slot & 0xFF;
    return k < list.size() ? list[k].name.CStr() : "undef";
}

const char* Swizzle(int32_t components) {
    static const char* const kSwizzles[] = {"x", "xy", "xyz", "xyzw"};
    return components >= 1 && components <= 4 ? kSwizzles[components - 1] : "";
}

} // namespace

cShaderGenerator::cShaderGenerator(const cShaderFileDesc& main, const cShaderFileDesc& combiner,
                                   const sOptions& options)
    : main(main), combiner(combiner), options(options) {}

void cShaderGenerator::AppendLine(const char* line) {
    text += line;
    text += '\n';
}

void cShaderGenerator::AppendFormat(const char* format, ...) {
    // Formatted without a length limit: constant blocks and long names are never cut.
    va_list args;
    va_start(args, format);
    AppendFormatV(text, format, args);
    va_end(args);
    text += '\n';
}

void cShaderGenerator::BuildLists() {
    vertexInputs = main.vertexInputs;
    vertexInputs.insert(vertexInputs.end(), combiner.vertexInputs.begin(), combiner.vertexInputs.end());
    vertexSystemValues = VertexSystemValues();
    interpolators.clear();
    cShaderVariable position = Member("ScreenSpacePos", 4);
    position.semantic = cShaderVariable::kPosition;
    interpolators.push_back(position);
    interpolators.insert(interpolators.end(), main.interpolators.begin(), main.interpolators.end());
    interpolators.insert(interpolators.end(), combiner.interpolators.begin(), combiner.interpolators.end());
    for (cShaderVariable& member : interpolators)
        member.componentMask = FullMask(member.components);
    pixelSystemValues = PixelSystemValues();
}

void cShaderGenerator::ReduceInterpolators(const uint32_t* texcoordMasks, const uint32_t* colorMasks,
                                           std::vector<cShaderVariable>& out) const {
    out.clear();
    if (!texcoordMasks && !colorMasks) {
        out = interpolators;
        return;
    }
    out.push_back(interpolators.front());
    // Slots counted as the full packing laid them out. A slot past the analysed registers is taken as used: the
    // analysis cannot say otherwise.
    int64_t texcoordSlot = 0, colorSlot = 0;
    const auto used = [](const uint32_t* masks, int64_t count, int64_t slot) {
        if (!masks || slot / 4 >= count) return true;
        return (masks[slot / 4] >> (slot % 4) & 1) != 0;
    };
    for (size_t i = 1; i < interpolators.size(); ++i) {
        const cShaderVariable& member = interpolators[i];
        const bool texcoord = member.semantic == cShaderVariable::kTexcoord;
        if (member.semantic == cShaderVariable::kFog) {
            // Kept whole, so the fog member always indexes the packed list.
            out.push_back(member);
            continue;
        }
        if (!texcoord && member.semantic != cShaderVariable::kColor) continue;
        int64_t& slot = texcoord ? texcoordSlot : colorSlot;
        int32_t mask = 0;
        for (int32_t c = 0; c < 4; ++c)
            if ((member.componentMask >> c & 1) &&
                used(texcoord ? texcoordMasks : colorMasks, texcoord ? kTexcoordMasks : kColorMasks, slot++))
                mask |= 1 << c;
        if (!mask) continue;
        cShaderVariable reduced = member;
        reduced.components = std::popcount(static_cast<uint32_t>(mask));
        reduced.componentMask = mask;
        out.push_back(reduced);
    }
}

void cShaderGenerator::ClearSlots() {
    texcoordSlots.clear();
    colorSlots.clear();
    fogMember = kNoFogMember;
}

void cShaderGenerator::PackInterpolators(const std::vector<cShaderVariable>& list) {
    packedInterpolators = list;
    for (size_t k = 1; k < list.size(); ++k) {
        const cShaderVariable& member = list[k];
        const uint16_t index = static_cast<uint16_t>(k & 0xFF);
        if (member.semantic == cShaderVariable::kFog) {
            fogMember = index;
            continue;
        }
        std::vector<uint16_t>* slots = member.semantic == cShaderVariable::kTexcoord ? &texcoordSlots
                                       : member.semantic == cShaderVariable::kColor  ? &colorSlots
                                                                                     : nullptr;
        if (!slots) continue;
        for (uint16_t c = 0; c < 4; ++c)
            if (member.componentMask >> c & 1) slots->push_back(static_cast<uint16_t>(c << 8 | index));
    }
}

const std::string& cShaderGenerator::WriteAnalysisPixelShader() {
    BuildLists();
    ClearSlots();
    PackInterpolators(interpolators);
    WritePixelShader(interpolators, interpolators);
    return text;
}

bool cShaderGenerator::WriteFinalShaders(const uint32_t* texcoordMasks, const uint32_t* colorMasks,
                                         std::string& vertexText, std::string& pixelText) {
    BuildLists();
    std::vector<cShaderVariable> reduced;
    ReduceInterpolators(texcoordMasks, colorMasks, reduced);
    ClearSlots();
    PackInterpolators(reduced);
    WriteVertexShader();
    vertexText = text;
    if (!WritePixelShader(interpolators, reduced)) return false;
    pixelText = text;
    return true;
}

void cShaderGenerator::WriteRenderModeDefine() {
    // A combiner's shadow code stands inside "#ifndef VARDECK_NO_SHADOWS": a software rasteriser
    // runs both sides of a branch, so only leaving the code out saves its cost.
    if (combiner.receiveShadows && !options.receiveShadows) AppendLine("#define VARDECK_NO_SHADOWS 1");
    switch (combiner.renderMode) {
    case 0:
        AppendLine("#define RM_NORMAL 1");
        break;
    case 1:
        AppendLine("#define RM_REFLECTION 1");
        break;
    case 3:
        AppendLine("#define RM_UNDERWATER 1");
        break;
    case 4:
        AppendLine("#define RM_REFRACTION 1");
        break;
    case 6:
        AppendLine("#define RM_DRAW_SHADOW 1");
        break;
    case 7:
        AppendLine("#define RM_MAP 1");
        break;
    default:
        break;
    }
}

void cShaderGenerator::WriteSystemConstants() {
    if (const cSystemConstants* constants = cSystemConstants::Instance()) constants->AppendDeclarations(text);
}

void cShaderGenerator::WriteUserConstants() {
    AppendFormat("\n%s\n%s", main.constants.CStr(), combiner.constants.CStr());
}

void cShaderGenerator::WriteStruct(const char* structName, const std::vector<cShaderVariable>& list, size_t first,
                                   bool semantics, bool vPos) {
    AppendFormat("\nstruct %s\n{", structName);
    for (size_t i = first; i < list.size(); ++i)
        AppendFormat("\t%s", Declaration(list[i], semantics).c_str());
    if (vPos && PixelPositionRegister()) AppendFormat("\tfloat2 vPos;");
    AppendLine("};\n");
}

void cShaderGenerator::WriteInterpolatorStruct(bool vertex) {
    AppendLine("\nstruct sInterpolators\n{");
    if (vertex) AppendLine("\tfloat4 Position\t: POSITION0;");
    const int32_t texcoordRegisters = TexcoordRegisters();
    for (int32_t r = 0; r < texcoordRegisters; ++r)
        AppendFormat("\tfloat%i TexCoord%i\t: TEXCOORD%i;", r + 1 == texcoordRegisters ? TexcoordLastWidth() : 4, r, r);
    const int32_t colorRegisters = ColorRegisters();
    for (int32_t r = 0; r < colorRegisters; ++r)
        AppendFormat("\tfloat%i Color%i\t: COLOR%i;", r + 1 == colorRegisters ? ColorLastWidth() : 4, r, r);
    if (fogMember != kNoFogMember && (vertex || !BelowSm3())) AppendLine("\tfloat  Fog\t: FOG;");
    if (!vertex && PixelPositionRegister()) AppendLine("\tfloat2  vPos\t: VPOS;");
    AppendLine("};\n");
}

void cShaderGenerator::WriteSamplers(bool vertex) {
    int32_t reg = 0;
    for (const cShaderFileDesc* desc : {&main, &combiner})
        for (const cShaderSamplerDesc& sampler : desc->samplers) {
            if (sampler.vertexSampler != vertex) continue;
            const char* name = sampler.name.CStr();
            switch (sampler.type) {
            case cShaderSamplerDesc::kType1D:
                AppendFormat("sampler1D\t%s\t\t: register(s%i);", name, reg);
                break;
            case cShaderSamplerDesc::kType2D:
                AppendFormat("sampler2D\t%s\t\t: register(s%i);", name, reg);
                break;
            case cShaderSamplerDesc::kType3D:
                AppendFormat("sampler3D\t%s\t\t: register(s%i);", name, reg);
                break;
            case cShaderSamplerDesc::kTypeCube:
                AppendFormat("samplerCUBE\t%s\t\t: register(s%i);", name, reg);
                break;
            default:
                break;
            }
            ++reg;
        }
}

void cShaderGenerator::WriteZeroing(const char* variable, const std::vector<cShaderVariable>& list) {
    for (const cShaderVariable& member : list)
        AppendFormat("\t\t%s.%s=0;", variable, member.name.CStr());
}

void cShaderGenerator::WritePack() {
    AppendLine("\nsInterpolators PackInterpolators(sVertexOut OUT)");
    AppendLine("{");
    AppendLine("\t\tsInterpolators INT;\n");
    AppendLine("\t\tINT.Position = OUT.ScreenSpacePos;");
    for (size_t n = 0; n < texcoordSlots.size(); ++n)
        AppendFormat("\t\tINT.TexCoord%i.%c = OUT.%s.%c;", static_cast<int>(n / 4), kComponents[n % 4],
                     NameAt(packedInterpolators, texcoordSlots[n]), kComponents[texcoordSlots[n] >> 8 & 3]);
    for (size_t n = 0; n < colorSlots.size(); ++n)
        AppendFormat("\t\tINT.Color%i.%c = OUT.%s.%c;", static_cast<int>(n / 4), kComponents[n % 4],
                     NameAt(packedInterpolators, colorSlots[n]), kComponents[colorSlots[n] >> 8 & 3]);
    if (fogMember != kNoFogMember)
        AppendFormat("\t\tINT.Fog = OUT.%s;", NameAt(packedInterpolators, static_cast<uint16_t>(fogMember)));
    AppendLine("\t\treturn INT;");
    AppendLine("}");
}

void cShaderGenerator::WriteUnpack(const std::vector<cShaderVariable>& unpackList) {
    AppendLine("\nsPixelIn UnpackInterpolators(sInterpolators INT)");
    AppendLine("{");
    AppendLine("\t\tsPixelIn PixelIn;\n");
    const auto name = [&unpackList](uint16_t slot) { return NameAt(unpackList, slot); };
    for (size_t n = 0; n < texcoordSlots.size(); ++n)
        AppendFormat("\t\tPixelIn.%s.%c = INT.TexCoord%i.%c;", name(texcoordSlots[n]),
                     kComponents[texcoordSlots[n] >> 8 & 3], static_cast<int>(n / 4), kComponents[n % 4]);
    for (size_t n = 0; n < colorSlots.size(); ++n)
        AppendFormat("\t\tPixelIn.%s.%c = INT.Color%i.%c;", name(colorSlots[n]), kComponents[colorSlots[n] >> 8 & 3],
                     static_cast<int>(n / 4), kComponents[n % 4]);
    if (fogMember != kNoFogMember) {
        if (BelowSm3())
            AppendFormat("\t\tPixelIn.%s = 0;", name(static_cast<uint16_t>(fogMember)));
        else
            AppendFormat("\t\tPixelIn.%s = INT.Fog;", name(static_cast<uint16_t>(fogMember)));
    }
    if (PixelPositionRegister()) AppendLine("\t\tPixelIn.vPos = INT.vPos;");
    AppendLine("\t\treturn PixelIn;");
    AppendLine("}");
}

void cShaderGenerator::WriteVertexShader() {
    text.clear();
    WriteRenderModeDefine();
    WriteSystemConstants();
    WriteUserConstants();
    WriteStruct("sVertexIn", vertexInputs, 0, true, false);
    WriteStruct("sSysValues", vertexSystemValues, 0, false, false);
    WriteStruct("sVertexOut", interpolators, 0, false, false);
    WriteInterpolatorStruct(true);
    WriteSamplers(true);
    if (combiner.receiveShadows) AppendLine(kShadowFadeOut);
    AppendLine(kAmbientFogVertex);
    AppendLine("\nvoid ShaderCode(sVertexIn IN, inout sSysValues SYS, inout "
               "sVertexOut OUT)");
    AppendLine("{");
    AppendLine(main.vs.CStr());
    AppendLine("}");
    AppendLine("\nvoid EffectCode(inout sSysValues SYS, inout sVertexOut OUT)");
    AppendLine("{");
    AppendLine(combiner.vs.CStr());
    AppendLine("}");
    WritePack();
    AppendLine("\nsInterpolators main(sVertexIn IN)");
    AppendLine("{");
    AppendLine("\t\tsSysValues\t\tSYS;\n\t\tsVertexOut\t\tOUT;\n");
    WriteZeroing("SYS", vertexSystemValues);
    WriteZeroing("OUT", interpolators);
    if (main.compressedVertices) {
        const int64_t rescaled = std::min<int64_t>(main.compressedElemCount, static_cast<int64_t>(vertexInputs.size()));
        for (int64_t i = 0; i < rescaled; ++i) {
            const cShaderVariable& input = vertexInputs[static_cast<size_t>(i)];
            const char* swizzle = Swizzle(input.components);
            AppendFormat("\tIN.%s=IN.%s * cVtxElemScale[%i].%s + cVtxElemOffset[%i].%s;", input.name.CStr(),
                         input.name.CStr(), static_cast<int>(i), swizzle, static_cast<int>(i), swizzle);
        }
    }
    AppendLine("\n\t\tShaderCode(IN,SYS,OUT);\n\t\tEffectCode(SYS,OUT);"
               "\n\t\t\n\t\tOUT.ScreenSpacePos = "
               "SYS.ScreenSpacePos;\n");
    AppendLine("\t\treturn PackInterpolators(OUT);");
    AppendLine("}");
}

bool cShaderGenerator::WritePixelShader(const std::vector<cShaderVariable>& structList,
                                        const std::vector<cShaderVariable>& unpackList) {
    text.clear();
    const int32_t rtCount = options.rtCount;
    if (rtCount < 1 || rtCount > 4) {
        DebugPrintf("shader %s: RTCount %d is not 1 to 4, the pass is refused\n", options.name.CStr(), rtCount);
        return false;
    }
    WriteRenderModeDefine();
    WriteSystemConstants();
    WriteUserConstants();
    WriteInterpolatorStruct(false);
    WriteStruct("sPixelIn", structList, 1, false, true);
    WriteStruct("sSysValues", pixelSystemValues, 0, false, false);
    WriteSamplers(false);
    if (combiner.receiveShadows) {
        AppendLine(kShadowHead);
        if (options.hardwareShadowCompare)
            for (const char* line : kShadowBodyHardware)
                AppendLine(line);
        else
            AppendLine(kShadowBody);
        AppendLine("}");
        AppendLine(kMapShadowHead);
        if (options.hardwareShadowCompare)
            for (const char* line : kMapShadowBodyHardware)
                AppendLine(line);
        else
            AppendLine(kMapShadowBody);
        AppendLine("}");
    }
    AppendLine(kAmbientFogPixel);
    AppendLine(kSrgbReads);
    AppendLine("\nvoid ShaderCode(sPixelIn IN, inout sSysValues SYS)");
    AppendLine("{");
    AppendLine(main.ps.CStr());
    AppendLine("}");
    AppendFormat("\nvoid EffectCode(sPixelIn IN, inout sSysValues SYS, out "
                 "float4 FinalColor[%i]%s",
                 rtCount, options.writeDepth ? ", out float Depth)" : ")");
    AppendLine("{");
    AppendLine(combiner.ps.CStr());
    AppendLine("}");
    WriteUnpack(unpackList);
    WritePixelMain();
    return true;
}

void cShaderGenerator::WritePixelMain() {
    const int32_t rtCount = options.rtCount;
    std::string head = "\nvoid main(sInterpolators INT";
    std::string first = "{\n\n";
    for (int32_t i = 0; i < rtCount; ++i) {
        head += ", out float4 Color" + std::to_string(i) + " : COLOR" + std::to_string(i);
        first += (i ? " Color" : "Color") + std::to_string(i) + "=0;";
    }
    if (options.writeDepth) {
        head += ", out float Depth : DEPTH";
        first += " Depth=0;";
    }
    head += ")";
    AppendLine(head.c_str());
    AppendLine(first.c_str());
    AppendFormat("\t\tsPixelIn\t\tIN = "
                 "UnpackInterpolators(INT);\n\t\tsSysValues\t\tSYS;"
                 "\n\t\tfloat4\t\t\tFinalColors[%i];",
                 rtCount);
    WriteZeroing("SYS", pixelSystemValues);
    AppendLine(options.writeDepth ? "\n\t\t\tShaderCode(IN,SYS);\n\t\t\tEffectCode(IN,SYS,"
                                    "FinalColors,Depth);"
                                  : "\n\t\t\tShaderCode(IN,SYS);\n\t\t\tEffectCode(IN,SYS,"
                                    "FinalColors);");
    const int32_t mode = combiner.renderMode;
    if (mode == 3 || mode == 9 || mode == 11)
        AppendLine("\nFinalColors[0].xyz = "
                   "min(pow(FinalColors[0].xyz,0.25)*23,120*FinalColors[0].xyz);\n");
    else if ((mode == 0 || mode == 8 || mode == 10 || mode == 12) && !main.noBandingFix)
        AppendLine("\nif(cElapsedTime[1]>0.5)\nFinalColors[0].xyz = "
                   "min(pow(FinalColors[0].xyz,0.25)*23,120*FinalColors[0].xyz);\n");
    const char* alpha = options.visibilityFade ? "Color0.a=SYS.DiffuseColor.a * saturate(cVisibility);\n"
                                               : "Color0.a=SYS.DiffuseColor.a;\n";
    AppendLine("\nColor0=FinalColors[0];\n");
    if (fogMember != kNoFogMember && !BelowSm3()) {
        AppendLine("Color0.rgb=lerp(cFogDirColor,Color0.rgb,INT.Fog);\n");
        if (combiner.outputAlpha) AppendLine(alpha);
    } else {
        if (combiner.outputAlpha) AppendLine(alpha);
        if (main.loResBlend) AppendLine("Color0.rgb *= Color0.a;");
    }
    for (int32_t i = 1; i < rtCount; ++i)
        AppendFormat("\nColor%i=FinalColors[%i];", i, i);
    AppendLine("\n}");
}
