#include "units/traffic/PartyPairIndex.h"

#include <algorithm>
#include <strings.h>

cPartyPairIndex::cPartyPairIndex(const cStringNoCaseMap<cString>& pairs) {
    int32_t ordinal = 0;
    for (const auto& [key, value] : pairs) {
        byName[0][value].push_back({ordinal, value, key});
        byName[1][key].push_back({ordinal, key, value});
        ++ordinal;
    }
}

std::optional<cPartyPairIndex::cMatch> cPartyPairIndex::NextAfter(const cString& name, bool forward,
                                                                   int32_t after) const {
    const auto& names = byName[forward ? 0 : 1];
    const auto found = names.find(name);
    if (found == names.end()) return std::nullopt;
    const std::vector<cEntry>& entries = found->second;
    auto at = std::upper_bound(entries.begin(), entries.end(), after,
                               [](int32_t ordinal, const cEntry& entry) { return ordinal < entry.ordinal; });
    // The map's order stops at a text's first zero byte; the name must match whole.
    for (; at != entries.end(); ++at)
        if (at->looked.Length() == name.Length() && strcasecmp(at->looked.CStr(), name.CStr()) == 0)
            return cMatch{at->ordinal, &at->replacement};
    return std::nullopt;
}
