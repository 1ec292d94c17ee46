#include "render/shaders/RenderStateNames.h"

#include "script/ScriptValue.h"

#include <bit>

namespace {

struct sRow {
    const char* name;
    uint32_t state;
    uint32_t kind;
};

constexpr uint32_t I = cRenderStateNames::kInteger;
constexpr uint32_t F = cRenderStateNames::kFloat;

constexpr sRow kRenderStates[] = {
    {"ZWRITE", 14, I},
    {"ZTEST", 7, I},
    {"ZFUNC", 23, I},
    {"ALPHABLEND", 27, I},
    {"ALPHATEST", 15, I},
    {"ALPHAFUNC", 25, I},
    {"ALPHAREF", 24, I},
    {"CULLMODE", 22, I},
    {"BLENDOP", 171, I},
    {"SRCBLEND", 19, I},
    {"DESTBLEND", 20, I},
    {"COLORWRITEENABLE", 168, I},
    {"COLORWRITEENABLE1", 190, I},
    {"COLORWRITEENABLE2", 191, I},
    {"COLORWRITEENABLE3", 192, I},
    {"MULTISAMPLEANTIALIAS", 161, I},
    {"BLENDOPALPHA", 209, I},
    {"SEPARATEALPHABLENDENABLE", 206, I},
    {"SRCBLENDALPHA", 207, I},
    {"DESTBLENDALPHA", 208, I},
    {"STENCILENABLE", 52, I},
    {"STENCILREF", 57, I},
    {"STENCILMASK", 58, I},
    {"STENCILWRITEMASK", 59, I},
    {"STENCILZFAIL", 54, I},
    {"STENCILFAIL", 53, I},
    {"STENCILPASS", 55, I},
    {"STENCILFUNC", 56, I},
    {"FILLMODE", 8, I},
    {"DEPTHBIAS", 195, F},
    {"SLOPESCALEDEPTHBIAS", 175, F},
};

constexpr sRow kSamplerStates[] = {
    {"ADDRU", 1, I},          {"ADDRV", 2, I},          {"ADDRW", 3, I},        {"BORDERCOLOR", 4, I},
    {"MAGFILTER", 5, I},      {"MINFILTER", 6, I},      {"MIPFILTER", 7, I},    {"MIPMAPLODBIAS", 8, F},
    {"MAXMIPMAPLEVEL", 9, I}, {"MAXANISOTROPY", 10, I}, {"SRGBTEXTURE", 11, I}, {"ELEMENTINDEX", 12, I},
    {"DMAPOFFSET", 13, I},
};

// The last four keep the Direct3D prefix in the files.
constexpr sRow kTextureStageStates[] = {
    {"COLOROP", 1, I},           {"COLORARG1", 2, I},
    {"COLORARG2", 3, I},         {"ALPHAOP", 4, I},
    {"ALPHAARG1", 5, I},         {"ALPHAARG2", 6, I},
    {"BUMPENVMAT00", 7, F},      {"BUMPENVMAT01", 8, F},
    {"BUMPENVMAT10", 9, F},      {"BUMPENVMAT11", 10, F},
    {"TEXCOORDINDEX", 11, I},    {"BUMPENVLSCALE", 22, F},
    {"BUMPENVLOFFSET", 23, F},   {"TEXTURETRANSFORMFLAGS", 24, I},
    {"D3DTSS_COLORARG0", 26, I}, {"D3DTSS_ALPHAARG0", 27, I},
    {"D3DTSS_RESULTARG", 28, I}, {"D3DTSS_CONSTANT", 32, I},
};

template <size_t N> cRenderStateNames::cNames MakeNames(const sRow (&rows)[N]) {
    cRenderStateNames::cNames names;
    names.reserve(N);
    for (const sRow& row : rows)
        names.push_back({cString(row.name), row.state, row.kind});
    return names;
}

// A whole number of a number value (through single precision, as the script layer converts), else
// fallback.
int32_t WholeOr(const cScriptValue& value, int32_t fallback) {
    return value.IsInteger() ? value.ToInt() : fallback;
}

} // namespace

cRenderStateNames::cRenderStateNames()
    : renderStates(MakeNames(kRenderStates)), samplerStates(MakeNames(kSamplerStates)),
      textureStageStates(MakeNames(kTextureStageStates)) {
    instance.store(this, std::memory_order_release);
}

cRenderStateNames::~cRenderStateNames() {
    cRenderStateNames* self = this;
    instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void cRenderStateNames::ReadStateList(cStateList& list, const cNames& names, const cScriptValue& table) {
    if (!table.IsTable()) return;
    for (const sName& name : names) {
        const cScriptValue field = table.Field(name.name);
        if (!field.IsNumber()) continue;
        const uint32_t value =
            name.kind == kFloat ? std::bit_cast<uint32_t>(field.ToFloat()) : static_cast<uint32_t>(field.ToInt());
        list.Add(name.state, value);
    }
}

cShaderSamplerDesc cRenderStateNames::ReadSampler(const cScriptValue& entry) const {
    cShaderSamplerDesc sampler;
    entry.Field("Name").ToStringOr(sampler.name, "");
    sampler.type = entry.Field("Type").ToIntOr(0);
    sampler.textureSource = WholeOr(entry.Field("TextureSource"), sampler.textureSource);
    if (sampler.textureSource == cShaderSamplerDesc::kSourceRegistered ||
        sampler.textureSource == cShaderSamplerDesc::kSourceNamedTexture)
        entry.Field("TextureSourceName").ToStringOr(sampler.textureSourceName, "");
    sampler.index = WholeOr(entry.Field("Index"), sampler.index);
    sampler.vertexSampler = entry.Field("VertexSampler").ToBoolOr(sampler.vertexSampler);
    ReadStateList(sampler.samplerStates, samplerStates, entry.Field("SamplerStates"));
    ReadStateList(sampler.textureStageStates, textureStageStates, entry.Field("TextureStageStates"));
    return sampler;
}

cShaderVariable cRenderStateNames::ReadVariable(const cScriptValue& entry) {
    cShaderVariable variable;
    cScriptValue key, value;
    int32_t n = 0;
    // Positions count the integer keys in the table's traversal order (its array part first).
    for (bool more = entry.First(key, value); more && n < 5; more = entry.Next(key, value)) {
        if (!key.IsInteger()) continue;
        switch (n++) {
        case 0:
            value.ToStringOr(variable.name, "undef");
            break;
        case 1:
            variable.valueType = value.ToIntOr(0);
            break;
        case 2:
            variable.components = value.ToIntOr(0);
            break;
        case 3:
            variable.semantic = value.ToIntOr(0);
            break;
        default:
            variable.semanticIndex = value.ToIntOr(0);
            break;
        }
    }
    return variable;
}
