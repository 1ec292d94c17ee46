#include "screens/multiplayer/BrowserFilterSet.h"

#include <algorithm>

namespace {

constexpr std::array<const char*, kFilterCount> kLabelKeys = {
    "globals.gamemode_islandcapture", "globals.gamemode_duel",    "globals.gamemode_escort",
    "globals.gamemode_competitive",   "globals.gamemode_siege",   "FE.multi_browser_playercount",
    "FE.multi_browser_freeslots",     "FE.multi_browser_latency", "FE.multi_browser_droprate",
};

// The number that filter row edits (player count, free slots, latency); null for the switches.
template <class Set> auto NumberOf(Set& set, int32_t row) -> decltype(&set.playerCount) {
    switch (row) {
    case kFilterPlayerCount:
        return &set.playerCount;
    case kFilterFreeSlots:
        return &set.freeSlots;
    case kFilterLatency:
        return &set.latency;
    default:
        return nullptr;
    }
}

} // namespace

const char* BrowserFilterLabelKey(int32_t id) {
    return id >= 0 && id < kFilterCount ? kLabelKeys[static_cast<size_t>(id)] : nullptr;
}

int32_t FilterForGameMode(int32_t mode) {
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
        return kFilterIslandCapture;
    case 4:
        return kFilterDuel;
    case 5:
        return kFilterEscort;
    case 6:
        return kFilterSiege;
    case 7:
        return kFilterCompetitive;
    default:
        return -1;
    }
}

void BrowserFilterSet::LoadSaved(int32_t savedPlayerCount, int32_t savedFreeSlots, int32_t savedLatency,
                                 const std::vector<bool>& flags) {
    playerCount = savedPlayerCount;
    freeSlots = savedFreeSlots;
    latency = savedLatency;
    for (size_t i = 0; i < on.size(); ++i)
        on[i] = i < flags.size() && flags[i] ? 1 : 0;
}

uint32_t BrowserFilterSet::SearchModeFlags() const {
    uint32_t flags = on[kFilterSiege] ? 0x40u : 0u;
    if (on[kFilterIslandCapture]) flags |= 0x01u;
    if (on[kFilterDuel]) flags |= 0x10u;
    if (on[kFilterEscort]) flags |= 0x20u;
    if (on[kFilterCompetitive]) flags |= 0x80u;
    return flags;
}

void BrowserFilterSet::RestrictToMode(int32_t mode) {
    std::fill(on.begin(), on.begin() + kFilterPlayerCount, uint8_t{0});
    // A restriction outside the known modes counts as island capture, as every small number does.
    const int32_t filter = FilterForGameMode(mode);
    on[static_cast<size_t>(filter < 0 ? kFilterIslandCapture : filter)] = 1;
}

bool BrowserFilterSet::Step(int32_t row, int32_t& modeRestriction, bool up) {
    if (row < 0 || row >= kFilterCount) return false;
    int32_t* number = NumberOf(*this, row);
    if (!number) {
        on[static_cast<size_t>(row)] = on[static_cast<size_t>(row)] ? 0 : 1;
        if (row < kFilterPlayerCount) modeRestriction = -1;
        return true;
    }
    const int32_t step = row == kFilterLatency ? kLatencyStep : 1;
    const int32_t top = row == kFilterLatency ? kMaxLatency : kMaxCount;
    int32_t& n = *number;
    if (up)
        n = n > top - 1 ? 0 : std::max(n, 0) + step;
    else
        n = n <= 0 ? top : std::min(n - step, top);
    on[static_cast<size_t>(row)] = n != 0 ? 1 : 0;
    return true;
}

bool BrowserFilterSet::StepDown(int32_t row, int32_t& modeRestriction) {
    return Step(row, modeRestriction, false);
}

bool BrowserFilterSet::StepUp(int32_t row, int32_t& modeRestriction) {
    return Step(row, modeRestriction, true);
}

BrowserFilterSet::sValueText BrowserFilterSet::ValueText(int32_t row) const {
    if (row < 0 || row >= kFilterCount) return {};
    const bool flag = on[static_cast<size_t>(row)] != 0;
    const int32_t* number = NumberOf(*this, row);
    if (number && flag) return {nullptr, *number};
    return {flag ? "globals.yes" : "globals.no", 0};
}
