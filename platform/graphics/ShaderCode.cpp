#include "platform/graphics/ShaderCode.h"

#include <cstring>

namespace platform {

namespace {

constexpr char kMagic[4] = {'V', 'D', 'S', 'H'};
// Bounds that keep a damaged file from asking for much memory.
constexpr uint32_t kMaxEntries = 4096;
constexpr uint32_t kMaxNameLength = 256;
constexpr uint32_t kMaxGlslLength = 1u << 24;

void Put(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    Put(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

class cReader {
public:
    explicit cReader(std::span<const uint8_t> bytes) : bytes(bytes) {}
    bool Get(uint32_t& value) {
        if (bytes.size() - position < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(bytes[position + i]) << (8 * i);
        position += 4;
        return true;
    }
    bool GetText(std::string& text, uint32_t limit) {
        uint32_t length = 0;
        if (!Get(length) || length > limit || bytes.size() - position < length) return false;
        text.assign(reinterpret_cast<const char*>(bytes.data() + position), length);
        position += length;
        return true;
    }
    bool AtEnd() const { return position == bytes.size(); }

private:
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

} // namespace

std::vector<uint8_t> WriteShaderCode(const sShaderCode& code) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    Put(out, kShaderCodeVersion);
    Put(out, code.pixel ? 1 : 0);
    Put(out, code.registerCount);
    Put(out, static_cast<uint32_t>(code.constants.size()));
    for (const sShaderConstant& constant : code.constants) {
        Put(out, constant.reg);
        Put(out, constant.count);
        PutText(out, constant.name);
    }
    Put(out, static_cast<uint32_t>(code.samplers.size()));
    for (const sShaderSampler& sampler : code.samplers) {
        Put(out, sampler.reg);
        PutText(out, sampler.name);
    }
    PutText(out, code.glsl);
    return out;
}

bool ReadShaderCode(std::span<const uint8_t> bytes, sShaderCode& code) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
    cReader reader(bytes.subspan(4));
    uint32_t version = 0, stage = 0, count = 0;
    if (!reader.Get(version) || version != kShaderCodeVersion || !reader.Get(stage) || stage > 1) return false;
    sShaderCode read;
    read.pixel = stage == 1;
    if (!reader.Get(read.registerCount) || read.registerCount > kConstantRegisterCount) return false;
    if (!reader.Get(count) || count > kMaxEntries) return false;
    read.constants.resize(count);
    for (sShaderConstant& constant : read.constants) {
        if (!reader.Get(constant.reg) || !reader.Get(constant.count) || !reader.GetText(constant.name, kMaxNameLength))
            return false;
        if (constant.reg >= kConstantRegisterCount || constant.count > kConstantRegisterCount - constant.reg)
            return false;
    }
    if (!reader.Get(count) || count > kMaxEntries) return false;
    read.samplers.resize(count);
    for (sShaderSampler& sampler : read.samplers)
        if (!reader.Get(sampler.reg) || sampler.reg >= 16 || !reader.GetText(sampler.name, kMaxNameLength))
            return false;
    if (!reader.GetText(read.glsl, kMaxGlslLength) || !reader.AtEnd()) return false;
    code = std::move(read);
    return true;
}

int32_t AttributeLocation(uint32_t usage, uint32_t index) {
    switch (usage) {
    case D3DDECLUSAGE_POSITION:
        return index == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT:
        return index == 0 ? 1 : -1;
    case D3DDECLUSAGE_BLENDINDICES:
        return index == 0 ? 2 : -1;
    case D3DDECLUSAGE_NORMAL:
        return index == 0 ? 3 : -1;
    case D3DDECLUSAGE_COLOR:
        return index < 2 ? 4 + static_cast<int32_t>(index) : -1;
    case D3DDECLUSAGE_TANGENT:
        return index == 0 ? 6 : -1;
    case D3DDECLUSAGE_BINORMAL:
        return index == 0 ? 7 : -1;
    case D3DDECLUSAGE_TEXCOORD:
        return index < 8 ? 8 + static_cast<int32_t>(index) : -1;
    default:
        return -1;
    }
}

int32_t UsageOfSemantic(const std::string& name) {
    static const char* const kNames[] = {"POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL",     "PSIZE",
                                         "TEXCOORD", "TANGENT",     "BINORMAL",     "TESSFACTOR", "POSITIONT",
                                         "COLOR",    "FOG",         "DEPTH",        "SAMPLE"};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kNames)); ++i)
        if (name == kNames[i]) return i;
    return -1;
}

} // namespace platform
