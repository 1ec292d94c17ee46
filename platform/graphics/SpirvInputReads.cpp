#include "platform/graphics/SpirvInputReads.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace platform {

namespace {

// The instructions the walk tells apart.
enum : uint32_t {
    kOpExtInst = 12,
    kOpCapability = 17,
    kOpTypeVoid = 19,
    kOpLastType = 39, // OpTypeForwardPointer
    kOpConstantTrue = 41,
    kOpConstant = 43,
    kOpLastConstant = 52, // OpSpecConstantOp
    kOpVariable = 59,
    kOpLoad = 61,
    kOpAccessChain = 65,
    kOpInBoundsAccessChain = 66,
    kOpDecorate = 71,
    kOpMemberDecorate = 72,
    kOpVectorShuffle = 79,
    kOpCompositeExtract = 81,
    kOpCompositeInsert = 82,
    kOpNoLine = 317,
    kOpModuleProcessed = 330,
    kOpExecutionModeId = 331,
    kOpDecorateId = 332,
    kOpDecorateString = 5632,
    kOpMemberDecorateString = 5633,
};

constexpr size_t kHeaderWords = 5;

struct sInstruction {
    uint32_t opcode;
    size_t at; // index of the first word
    uint32_t count;
};

// Instructions whose words name no value the code reads: debug names, the module's set-up, types,
// constants and decorations. Their literals (a vector's width, a constant's bits) would otherwise
// pass for ids.
bool ReadsNoValue(uint32_t opcode) {
    return (opcode <= kOpCapability && opcode != kOpExtInst) || (opcode >= kOpTypeVoid && opcode <= kOpLastType) ||
           (opcode >= kOpConstantTrue && opcode <= kOpLastConstant) || opcode == kOpDecorate ||
           opcode == kOpMemberDecorate || opcode == kOpNoLine || opcode == kOpModuleProcessed ||
           opcode == kOpExecutionModeId || opcode == kOpDecorateId || opcode == kOpDecorateString ||
           opcode == kOpMemberDecorateString;
}

class cReadWalk {
public:
    cReadWalk(const std::vector<uint32_t>& words, uint32_t width)
        : words(words), all(width >= 4 ? 15u : (1u << std::max(width, 1u)) - 1) {}

    bool Parse() {
        if (words.size() < kHeaderWords || words[0] != 0x07230203u) return false;
        for (size_t at = kHeaderWords; at < words.size();) {
            const uint32_t count = words[at] >> 16;
            if (count == 0 || at + count > words.size()) return false;
            const uint32_t opcode = words[at] & 0xFFFFu;
            instructions.push_back({opcode, at, count});
            if (opcode == kOpConstant && count == 4) constants[words[at + 2]] = words[at + 3];
            at += count;
        }
        return true;
    }

    uint32_t All() const { return all; }

    // The components read through a pointer to the whole vector.
    uint32_t ThroughVectorPointer(uint32_t pointer) const {
        uint32_t mask = 0;
        for (const sInstruction& in : instructions) {
            if (!Names(in, pointer) || ReadsNoValue(in.opcode)) continue;
            const uint32_t* w = &words[in.at];
            if (in.opcode == kOpVariable && w[2] == pointer) continue; // its own declaration
            if (in.opcode == kOpLoad && in.count >= 4 && w[3] == pointer) {
                mask |= ThroughValue(w[2], in.at);
            } else if ((in.opcode == kOpAccessChain || in.opcode == kOpInBoundsAccessChain) && in.count == 5 &&
                       w[3] == pointer && w[4] != pointer) {
                // One index into the vector: a pointer to a single component.
                const auto constant = constants.find(w[4]);
                mask |= constant != constants.end() && constant->second < 4 ? (1u << constant->second) & all : all;
            } else {
                mask |= all;
            }
            if (mask == all) break;
        }
        return mask;
    }

private:
    // The components of a loaded vector value its users pick.
    uint32_t ThroughValue(uint32_t value, size_t loadAt) const {
        uint32_t mask = 0;
        const uint32_t width = static_cast<uint32_t>(std::popcount(all));
        for (const sInstruction& in : instructions) {
            if (in.at == loadAt || !Names(in, value) || ReadsNoValue(in.opcode)) continue;
            const uint32_t* w = &words[in.at];
            if (in.opcode == kOpCompositeExtract && in.count >= 5 && w[3] == value) {
                mask |= w[4] < width ? 1u << w[4] : all;
            } else if (in.opcode == kOpVectorShuffle && in.count >= 5 && (w[3] == value || w[4] == value)) {
                // Literals below the first vector's width pick from it, the rest from the second. The
                // first vector's width is known only when it is this value.
                if (w[3] != value) {
                    mask |= all;
                } else {
                    const bool both = w[4] == value;
                    for (uint32_t i = 5; i < in.count; ++i) {
                        const uint32_t c = w[i];
                        if (c == 0xFFFFFFFFu) continue; // an undefined component
                        if (c < width)
                            mask |= 1u << c;
                        else if (both && c < 2 * width)
                            mask |= 1u << (c - width);
                    }
                }
            } else {
                mask |= all;
            }
            if (mask == all) break;
        }
        return mask;
    }

    // The id is among the instruction's id words (the literals that end some forms are not).
    bool Names(const sInstruction& in, uint32_t id) const {
        const uint32_t end = std::min(in.count, IdWords(in.opcode));
        for (uint32_t i = 1; i < end; ++i)
            if (words[in.at + i] == id) return true;
        return false;
    }

    // Words up to which an instruction can hold ids: a load's memory operands, a shuffle's and an
    // extract's component literals come after.
    static uint32_t IdWords(uint32_t opcode) {
        switch (opcode) {
        case kOpLoad:
        case kOpCompositeExtract:
            return 4;
        case kOpVectorShuffle:
        case kOpCompositeInsert:
            return 5;
        default:
            return UINT32_MAX;
        }
    }

    const std::vector<uint32_t>& words;
    const uint32_t all;
    std::vector<sInstruction> instructions;
    std::unordered_map<uint32_t, uint32_t> constants;
};

} // namespace

uint32_t SpirvInputReadMask(const std::vector<uint32_t>& words, uint32_t variable, uint32_t width) {
    cReadWalk walk(words, width);
    if (!walk.Parse()) return walk.All();
    return walk.ThroughVectorPointer(variable);
}

} // namespace platform
