#include "render/resources/VertexFormat.h"

#include <cstddef>

namespace {

constexpr int32_t kTypeSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8, 4};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Usage letters in the order they are tried, with their usage codes.
struct sUsageLetter {
    char letter;
    int32_t usage;
};
constexpr sUsageLetter kUsageLetters[] = {{'p', 0}, {'w', 1}, {'i', 2}, {'n', 3},
                                          {'u', 5}, {'t', 6}, {'b', 7}, {'c', 10}};

// Type tokens in the order they are tried; a token's place is its declaration type.
constexpr std::string_view kTypeTokens[] = {"f41",  "f42",  "f43",  "f44",  "c",   "ub4",  "ss2", "ss4", "ubn4",
                                            "ssn2", "ssn4", "usn2", "usn4", "ud3", "sdn3", "f22", "f24"};

constexpr cVertexFormat::sAlias kAliases[] = {
    {"simple.mvfm", "pf43nf43uf42.mvfm"},
    {"simpleindexed.mvfm", "pf43nf43uf42if41.mvfm"},
    {"color.mvfm", "pf43cc.mvfm"},
    {"position.mvfm", "pf43.mvfm"},
    {"oceanheightmapgen.mvfm", "pf44uf42.mvfm"},
    {"oceannormalmapgen.mvfm", "pf44uf42uf42uf42uf42uf42.mvfm"},
    {"oceanheightmap.mvfm", "nf24.mvfm"},
    {"simplecolor.mvfm", "pf43ccuf42.mvfm"},
    {"simplecolor2.mvfm", "pf44ccccuf42uf42.mvfm"},
    {"ship.mvfm", "pf43nf43uf42uf42tf43bf43.mvfm"},
    {"shipvc.mvfm", "pf43nf43uf42uf42tf43bf43cc.mvfm"},
    {"gun.mvfm", "pf43nf43uf42.mvfm"},
    {"gunvc.mvfm", "pf43nf43uf42cc.mvfm"},
    {"gunvcindexed.mvfm", "pf43nf43uf42ccif41.mvfm"},
    {"ocean.mvfm", "pf43nf43uf43.mvfm"},
    {"projocean.mvfm", "pf42.mvfm"},
    {"projoceanfull.mvfm", "pf42nc.mvfm"},
    {"terraindx9ati.mvfm", "pcpc.mvfm"},
    {"shadowmap.mvfm", "pf43nf43uf42.mvfm"},
    {"airplane.mvfm", "pf43nf43uf42tf43bf43.mvfm"},
    {"airplaneindexed.mvfm", "pf43nf43uf42tf43bf43if41.mvfm"},
    {"transformpps.mvfm", "pf43.mvfm"},
    {"particlesprite.mvfm", "pf43ccuf41uf41uf42uf42.mvfm"},
    {"particleaxial.mvfm", "pf43ccuf43uf42uf42.mvfm"},
    {"particlefloating.mvfm", "pf44ccuf24uf42.mvfm"},
    {"particleaxialsprite.mvfm", "pf44ccuf44uf24uf42uf22.mvfm"},
    {"coast.mvfm", "pf43.mvfm"},
    {"beam.mvfm", "pf43uf43cc.mvfm"},
    {"waterparticle.mvfm", "cc.mvfm"},
    {"watertracer.mvfm", "pf43ccuf42.mvfm"},
    {"choppy.mvfm", "pf43nf43cc.mvfm"},
    {"cloud.mvfm", "pf43ccuf42uf42.mvfm"},
    {"impostor.mvfm", "pf43uf42.mvfm"},
    {"skined.mvfm", "pf43nf43uf42wf44if44.mvfm"},
    {"skinedUW.mvfm", "pf43nf43tf43bf43uf42wf44if44.mvfm"},
    {"FoliageNoInst.mvfm", "pf43nf43uf42uf41cf43.mvfm"},
    {"rope.mvfm", "pf43nf43uf42uf41.mvfm"},
    {"FullscreenQuad.mvfm", "pf44uf42uf42uf42uf42.mvfm"},
    {"lightning.mvfm", "pf43uf41uf42.mvfm"},
    {"foliagesprite.mvfm", "pf43uf42ccuf43.mvfm"},
    {"traceline.mvfm", "pf43uf43ccuf44uf41.mvfm"},
    {"airfield.mvfm", "pf43nf43uf42uf42.mvfm"},
    {"watertracerskined.mvfm", "pf44if43wf43uf44uf42.mvfm"},
    {"watertracerskinedstatic.mvfm", "pf44uf42uf42.mvfm"},
    {"waterspray.mvfm", "pf43uf42uf44uf43.mvfm"},
    {"bterrain2.mvfm", "pf43nf43uf42uf42.mvfm"},
    {"bterrain3.mvfm", "pf43nf43uf42uf42uf42.mvfm"},
    {"bterrain4.mvfm", "pf43nf43uf42uf42uf42uf42.mvfm"},
    {"uterrain3.mvfm", "pf43nf43uf42uf42uf42cc.mvfm"},
    {"uterrain4.mvfm", "pf43nf43uf42uf42uf42uf42cc.mvfm"},
    {"shore.mvfm", "pf43uf42cc.mvfm"},
    {"river.mvfm", "pf43nf43tf43bf43uf42cc.mvfm"},
    {"foliagevc.mvfm", "pf43nf43uf42cc.mvfm"},
    {"decal.mvfm", "pf43nf43uf44uf42.mvfm"},
};

} // namespace

int32_t cVertexFormat::GetTypeSize(int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(std::size(kTypeSizes))) return 0;
    return kTypeSizes[type];
}

void cVertexFormat::AddElement(int32_t type, int32_t usage, int32_t offset) {
    cVertexElement element;
    element.offset = offset == -1 ? static_cast<int32_t>(nextOffset) : offset;
    element.type = type;
    element.usage = usage;
    nextOffset += static_cast<uint32_t>(GetTypeSize(type));
    if (usage >= 0 && usage < kUsageCount) {
        std::vector<cVertexElement>& list = byUsage[static_cast<size_t>(usage)];
        element.usageIndex = static_cast<int32_t>(list.size());
        list.push_back(element);
    }
    elements.push_back(element);
    RecomputeStride();
}

void cVertexFormat::Clear() {
    elements.clear();
    for (std::vector<cVertexElement>& list : byUsage)
        list.clear();
    stride = 0;
}

void cVertexFormat::RecomputeStride() {
    uint32_t sum = 0;
    for (const cVertexElement& element : elements)
        sum += static_cast<uint32_t>(GetTypeSize(element));
    stride = sum;
}

int32_t cVertexFormat::FindElement(int32_t usage, int32_t n) const {
    int32_t seen = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].usage != usage) continue;
        if (seen++ == n) return static_cast<int32_t>(i);
    }
    return -1;
}

const cVertexElement* cVertexFormat::UsageElement(int32_t usage, int32_t n) const {
    if (usage < 0 || usage >= kUsageCount || n < 0) return nullptr;
    const std::vector<cVertexElement>& list = byUsage[static_cast<size_t>(usage)];
    return static_cast<size_t>(n) < list.size() ? &list[static_cast<size_t>(n)] : nullptr;
}

int32_t cVertexFormat::GetElementOffset(int32_t usage, int32_t n) const {
    const cVertexElement* element = UsageElement(usage, n);
    return element ? element->offset : -1;
}

int32_t cVertexFormat::GetElementType(int32_t usage, int32_t n) const {
    const cVertexElement* element = UsageElement(usage, n);
    return element ? element->type : -1;
}

int32_t cVertexFormat::GetElementSize(int32_t usage, int32_t n) const {
    const cVertexElement* element = UsageElement(usage, n);
    return element ? GetTypeSize(*element) : 0;
}

std::span<const cVertexFormat::sAlias> cVertexFormat::Aliases() {
    return kAliases;
}

std::string_view cVertexFormat::FindAlias(std::string_view name) {
    for (const sAlias& alias : kAliases)
        if (EqualNoCase(alias.alias, name)) return alias.code;
    return {};
}

cVertexFormat* cVertexFormat::CreateFromName(std::string_view name) {
    if (std::string_view code = FindAlias(name); !code.empty()) name = code;
    cRefPtr<cVertexFormat> format;
    format.Attach(new cVertexFormat());
    size_t pos = 0;
    while (pos < name.size() && name[pos] != '.') {
        const sUsageLetter* usage = nullptr;
        for (const sUsageLetter& letter : kUsageLetters)
            if (Lower(name[pos]) == letter.letter) {
                usage = &letter;
                break;
            }
        if (!usage) return nullptr;
        ++pos;
        int32_t type = -1;
        for (size_t t = 0; t < std::size(kTypeTokens); ++t)
            if (EqualNoCase(name.substr(pos, kTypeTokens[t].size()), kTypeTokens[t])) {
                type = static_cast<int32_t>(t);
                break;
            }
        if (type < 0) return nullptr;
        format->AddElement(type, usage->usage);
        pos += kTypeTokens[static_cast<size_t>(type)].size();
    }
    if (!EqualNoCase(name.substr(pos), ".mvfm") || format->GetElementCount() == 0) return nullptr;
    return format.Detach();
}
