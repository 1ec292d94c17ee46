#include "world/IdleCameraPairs.h"

#include "script/proptree/PropTree.h"
#include "script/proptree/PropValue.h"

#include <cmath>
#include <cstdio>

const char* const IdleCameraPairs::kModeNames[kModeCount] = {"Capture1", "Capture2", "Capture3", "Capture4",
                                                             "Duel",     "Escort",   "Siege",    "Competitive"};
const char* const IdleCameraPairs::kSideNames[kSideCount] = {"Allied", "Japanese"};

namespace {

const CPropTree* SubTable(const CPropTree& tree, const char* key) {
    const CPropValue* value = tree.Find(key);
    return value && value->Type() == kPropTree ? value->GetTree() : nullptr;
}

bool ReadPoint(const CPropTree& pair, const char* key, cVector3& out) {
    const CPropValue* value = pair.Find(key);
    if (!value || value->Type() != kPropVector) return false;
    out = value->GetVector();
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

const std::vector<IdleCameraPairs::sPair>& NoPairs() {
    static const std::vector<IdleCameraPairs::sPair> none;
    return none;
}

} // namespace

void IdleCameraPairs::Clear() {
    for (auto& mode : pairs)
        for (auto& side : mode)
            side.clear();
}

bool IdleCameraPairs::Empty() const {
    for (const auto& mode : pairs)
        for (const auto& side : mode)
            if (!side.empty()) return false;
    return true;
}

void IdleCameraPairs::Load(const CPropValue* value) {
    Clear();
    const CPropTree* root = value && value->Type() == kPropTree ? value->GetTree() : nullptr;
    if (!root) return;
    for (int32_t mode = 0; mode < kModeCount; ++mode) {
        const CPropTree* modeTable = SubTable(*root, kModeNames[mode]);
        if (!modeTable) continue;
        for (int32_t side = 0; side < kSideCount; ++side) {
            const CPropTree* sideTable = SubTable(*modeTable, kSideNames[side]);
            if (!sideTable) continue;
            for (int32_t n = 0; n < kMaxPairs; ++n) {
                char key[16];
                std::snprintf(key, sizeof key, "Pair%02d", static_cast<int>(n));
                const CPropTree* pairTable = SubTable(*sideTable, key);
                sPair pair;
                if (pairTable && ReadPoint(*pairTable, "From", pair.from) && ReadPoint(*pairTable, "To", pair.to))
                    pairs[static_cast<size_t>(mode)][static_cast<size_t>(side)].push_back(pair);
            }
        }
    }
}

const std::vector<IdleCameraPairs::sPair>& IdleCameraPairs::Pairs(int32_t mode, int32_t side) const {
    if (mode < 0 || mode >= kModeCount || side < 0 || side >= kSideCount) return NoPairs();
    return pairs[static_cast<size_t>(mode)][static_cast<size_t>(side)];
}

const std::vector<IdleCameraPairs::sPair>& IdleCameraPairs::ShotsFor(int32_t mode, int32_t side) const {
    if (!Pairs(mode, side).empty()) return Pairs(mode, side);
    for (int32_t other = 0; other < kModeCount; ++other)
        if (!Pairs(other, side).empty()) return Pairs(other, side);
    return NoPairs();
}
