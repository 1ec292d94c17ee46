#pragma once
// Writes the HLSL of one pass from a pair of definitions: the main definition (the shader's own "VS" and "PS" bodies,
// its inputs, interpolators and samplers) and the combiner of one render mode (the "EffectCode" bodies). Around the
// bodies it writes the interface structs, the system constants at their registers, the samplers, the fixed lighting,
// fog and shadow functions, the packing of the interpolators into TEXCOORD and COLOR registers, and both main
// functions.
//
// A pass is written in three steps (WriteAnalysisPixelShader, then WriteFinalShaders): the pixel shader is first
// written with every interpolator component, compiled, and the compiler's listing tells which components the pixel code
// reads; the interpolators are reduced to those, packed again, and the vertex and the final pixel shader are written.
//
// Interpolator slots: each used component of a TEXCOORD (or COLOR) interpolator takes the next slot; slot n is
// component n % 4 of register n / 4. A slot is a 16-bit word: the member's index in the packed list in the low byte,
// the member's own component in the high byte.
#include "core/String.h"
#include "render/shaders/ShaderFileDesc.h"
#include "render/shaders/ShaderVariable.h"

#include <cstdint>
#include <string>
#include <vector>

class cShaderGenerator {
public:
    // The pixel analysis knows this many TEXCOORD and COLOR registers.
    static constexpr int32_t kTexcoordMasks = 10;
    static constexpr int32_t kColorMasks = 2;
    static constexpr int32_t kNoFogMember = 255;

    struct sOptions {
        int32_t rtCount = 1;        // the combiner's
        bool writeDepth = false;    // the combiner's
        bool visibilityFade = true; // the main definition's
        bool hardwareShadowCompare = false;
        int32_t shaderModel = 3;
        // False defines VARDECK_NO_SHADOWS in both stages of a combiner that receives shadows.
        bool receiveShadows = true;
        cString name; // key of the pass
    };

    cShaderGenerator(const cShaderFileDesc& main, const cShaderFileDesc& combiner, const sOptions& options);

    // Pass building in its steps. The analysis pixel text (every component of every interpolator):
    const std::string& WriteAnalysisPixelShader();
    // The vertex and final pixel texts after reducing by the analysis masks (ten TEXCOORD and two COLOR masks); false
    // when the pixel shader cannot be written (its RTCount is not 1 to 4).
    bool WriteFinalShaders(const uint32_t* texcoordMasks, const uint32_t* colorMasks, std::string& vertexText,
                           std::string& pixelText);

    // The steps themselves. Fills the input, system-value and full interpolator lists.
    void BuildLists();
    // The used components of the full interpolators by the analysis masks; without masks every component. The FOG
    // member is kept whole (the analysis does not cover it).
    void ReduceInterpolators(const uint32_t* texcoordMasks, const uint32_t* colorMasks,
                             std::vector<cShaderVariable>& out) const;
    // Empties the slot lists and forgets the fog member.
    void ClearSlots();
    // Appends the slots of a list (from its second member on) and takes its FOG member.
    void PackInterpolators(const std::vector<cShaderVariable>& list);
    // Writes the vertex text with the current slots; names come from the packed list.
    void WriteVertexShader();
    // Writes the pixel text: sPixelIn from structList, unpacked member names from unpackList. False (with a message)
    // when RTCount is not 1 to 4: such a pass has no pixel main to write.
    bool WritePixelShader(const std::vector<cShaderVariable>& structList,
                          const std::vector<cShaderVariable>& unpackList);

    const std::string& Text() const { return text; }
    const std::vector<cShaderVariable>& VertexInputs() const { return vertexInputs; }
    const std::vector<cShaderVariable>& Interpolators() const { return interpolators; }
    const std::vector<cShaderVariable>& PackedInterpolators() const { return packedInterpolators; }
    const std::vector<uint16_t>& TexcoordSlots() const { return texcoordSlots; }
    const std::vector<uint16_t>& ColorSlots() const { return colorSlots; }
    int32_t FogMember() const { return fogMember; }
    int32_t TexcoordRegisters() const { return RegisterCount(texcoordSlots); }
    int32_t TexcoordLastWidth() const { return LastWidth(texcoordSlots); }
    int32_t ColorRegisters() const { return RegisterCount(colorSlots); }
    int32_t ColorLastWidth() const { return LastWidth(colorSlots); }
    const cString& Name() const { return options.name; }

private:
    static int32_t RegisterCount(const std::vector<uint16_t>& slots) {
        return static_cast<int32_t>((slots.size() + 3) / 4);
    }
    static int32_t LastWidth(const std::vector<uint16_t>& slots) {
        return slots.size() % 4 ? static_cast<int32_t>(slots.size() % 4) : 4;
    }

    void AppendLine(const char* line);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteRenderModeDefine();
    void WriteSystemConstants();
    void WriteUserConstants();
    void WriteStruct(const char* structName, const std::vector<cShaderVariable>& list, size_t first, bool semantics,
                     bool vPos);
    void WriteInterpolatorStruct(bool vertex);
    void WriteSamplers(bool vertex);
    void WriteZeroing(const char* variable, const std::vector<cShaderVariable>& list);
    void WritePack();
    void WriteUnpack(const std::vector<cShaderVariable>& unpackList);
    void WritePixelMain();
    bool PixelPositionRegister() const { return main.pixelPositionRegister || combiner.pixelPositionRegister; }
    bool BelowSm3() const { return options.shaderModel < 3; }

    const cShaderFileDesc& main;
    const cShaderFileDesc& combiner;
    sOptions options;
    std::string text;
    std::vector<cShaderVariable> vertexInputs;
    std::vector<cShaderVariable> vertexSystemValues;
    std::vector<cShaderVariable> interpolators;
    std::vector<cShaderVariable> packedInterpolators;
    std::vector<cShaderVariable> pixelSystemValues;
    std::vector<uint16_t> texcoordSlots;
    std::vector<uint16_t> colorSlots;
    int32_t fogMember = kNoFogMember;
};
