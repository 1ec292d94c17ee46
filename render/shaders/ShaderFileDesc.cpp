#include "render/shaders/ShaderFileDesc.h"

#include "core/DebugLog.h"
#include "render/shaders/RenderStateNames.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cstdio>

namespace {

void ReadText(const cScriptValue& shader, const char* key, cString& text, const char* fallback) {
    shader.Field(key).ToStringOr(text, fallback);
}

// "Combiners": entries {render mode, file name}. A first element that is no number means mode 13;
// a mode outside 0 to 13 has no slot and is passed over with a message.
// False when the table holds more entries than a definition may have.
bool ReadCombiners(const cScriptValue& table, std::array<cString, cShaderFileDesc::kRenderModeCount>& combiners,
                   const cString& fileName) {
    cScriptValue key, entry;
    int32_t entries = 0;
    for (bool more = table.First(key, entry); more; more = table.Next(key, entry)) {
        if (++entries > cShaderFileDesc::kMaxListEntries) return false;
        int32_t mode = cShaderFileDesc::kRenderModeCount - 1;
        cString name;
        cScriptValue position, value;
        int32_t n = 0;
        for (bool inner = entry.First(position, value); inner && n < 2; inner = entry.Next(position, value)) {
            if (!position.IsInteger()) continue;
            if (n++ == 0)
                mode = value.ToIntOr(mode);
            else
                value.ToStringOr(name, "");
        }
        if (mode < 0 || mode >= cShaderFileDesc::kRenderModeCount) {
            DebugPrintf("shader %s: combiner for render mode %d ignored (modes are 0 to 13)\n", fileName.CStr(), mode);
            continue;
        }
        combiners[static_cast<size_t>(mode)] = name;
    }
    return true;
}

// False when the list holds more entries than a definition may have.
bool ReadVariables(const cScriptValue& table, std::vector<cShaderVariable>& variables) {
    cScriptValue key, entry;
    int32_t entries = 0;
    for (bool more = table.First(key, entry); more; more = table.Next(key, entry)) {
        if (++entries > cShaderFileDesc::kMaxListEntries) return false;
        variables.push_back(cRenderStateNames::ReadVariable(entry));
    }
    return true;
}

// The logged refusal of a definition.
bool Refuse(cShaderFileDesc& desc, const cString& fileName, const char* reason) {
    DebugPrintf("shader %s: definition refused: %s\n", fileName.CStr(), reason);
    desc = cShaderFileDesc();
    return false;
}

bool TooLong(cShaderFileDesc& desc, const cString& fileName, const char* list) {
    char reason[96];
    std::snprintf(reason, sizeof reason, "more than %d entries in %s", cShaderFileDesc::kMaxListEntries, list);
    return Refuse(desc, fileName, reason);
}

} // namespace

bool cShaderFileDesc::Read(const cString& fileName, int32_t shaderModel) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return true;
    context.RunFileAll(fileName, false);
    if (context.LimitReached()) return Refuse(*this, fileName, context.LimitText().CStr());
    const cScriptValue shader = context.Globals().Field("Shader");
    const bool belowSm3 = shaderModel < 3;
    const char* vsDefault = belowSm3 ? "vs_2_a" : "vs_3_0";
    const char* psDefault = belowSm3 ? "ps_2_b" : "ps_3_0";
    vsVersion = vsDefault;
    psVersion = psDefault;
    if (!shader.IsTable()) return true;

    pipeId = shader.Field("PipeID").ToIntOr(pipeId);
    priority = shader.Field("Priority").ToIntOr(priority);
    ReadText(shader, "VertexFormat", vertexFormat, "simple.mvfm");
    receiveShadows = shader.Field("ReceiveShadows").ToBoolOr(receiveShadows);
    ReadText(shader, "ShadowShader", shadowShader, "");
    hasShadowShader = shadowShader.Length() > 0;
    finalLodFadeOut = shader.Field("FinalLODFadeOut").ToBoolOr(finalLodFadeOut);
    finalLodFadeOutRange = shader.Field("FinalLODFadeOutRange").ToFloatOr(finalLodFadeOutRange);
    rtCount = shader.Field("RTCount").ToIntOr(rtCount);
    visibilityFade = shader.Field("VisilityFade").ToBoolOr(visibilityFade);
    alphaToCoverage = shader.Field("AlphaToCoverage").ToBoolOr(alphaToCoverage);
    noBandingFix = shader.Field("NoBandingFix").ToBoolOr(noBandingFix);
    disableAlphaToCoverage = shader.Field("DisableAlphaToCoverage").ToBoolOr(disableAlphaToCoverage);
    compressedVertices = shader.Field("CompressedVertices").ToBoolOr(compressedVertices);
    compressedElemCount = shader.Field("CompressedElemCount").ToIntOr(compressedElemCount);
    ReadText(shader, "InstanceGenerator", instanceGenerator, "");
    ReadText(shader, "InstancedShader", instancedShader, "");
    pixelPositionRegister = shader.Field("PixelPositionRegister").ToBoolOr(pixelPositionRegister);
    outputAlpha = shader.Field("OutputAlpha").ToBoolOr(outputAlpha);
    loResBlend = shader.Field("LoResBlend").ToBoolOr(loResBlend);
    writeDepth = shader.Field("WriteDepth").ToBoolOr(writeDepth);
    ReadText(shader, "VSVersion", vsVersion, vsDefault);
    ReadText(shader, "PSVersion", psVersion, psDefault);

    const cRenderStateNames* names = cRenderStateNames::Get();
    if (names) cRenderStateNames::ReadStateList(renderStates, names->RenderStates(), shader.Field("RenderStates"));
    if (const cScriptValue table = shader.Field("Combiners"); table.IsTable())
        if (!ReadCombiners(table, combiners, fileName)) return TooLong(*this, fileName, "Combiners");
    if (const cScriptValue table = shader.Field("Samplers"); names && table.IsTable()) {
        cScriptValue key, entry;
        int32_t entries = 0;
        for (bool more = table.First(key, entry); more; more = table.Next(key, entry)) {
            if (++entries > kMaxListEntries) return TooLong(*this, fileName, "Samplers");
            if (key.IsInteger()) samplers.push_back(names->ReadSampler(entry));
        }
    }
    if (names) {
        if (!ReadVariables(shader.Field("VertexInput"), vertexInputs)) return TooLong(*this, fileName, "VertexInput");
        if (!ReadVariables(shader.Field("Interpolators"), interpolators))
            return TooLong(*this, fileName, "Interpolators");
    }
    ReadText(shader, "Constants", constants, "");
    ReadText(shader, "VS", vs, "");
    ReadText(shader, "PS", ps, "");
    // A metamethod of the table that a limit stopped leaves the reads incomplete.
    if (context.LimitReached()) return Refuse(*this, fileName, context.LimitText().CStr());
    return true;
}

int32_t cShaderFileDesc::FindSamplerIndex(const cString& samplerName) const {
    for (size_t i = 0; i < samplers.size(); ++i)
        if (samplers[i].name.EqualsNoCaseStr(samplerName)) return static_cast<int32_t>(i);
    return -1;
}

int32_t cShaderFileDesc::CountNonVertexSamplers() const {
    int32_t count = 0;
    for (const cShaderSamplerDesc& sampler : samplers)
        count += sampler.vertexSampler ? 0 : 1;
    return count;
}
