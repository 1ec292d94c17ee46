#pragma once
// The party pairs looked up by the name a template has. A group applying the pairs goes through
// them in key order for each of its templates, and a pair whose looked-for name is the template's
// replaces it, later pairs seeing the replacement. Walked pair by pair that is every pair for every
// template each time a group changes sides (and each frame for a group without a building); the
// index finds the next pair that can match a name at once, so a template costs a look-up for each
// replacement it takes and one more.
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <optional>
#include <vector>

class cPartyPairIndex {
public:
    cPartyPairIndex() = default;
    explicit cPartyPairIndex(const cStringNoCaseMap<cString>& pairs);

    struct cMatch {
        // The pair's place in key order.
        int32_t ordinal;
        const cString* replacement;
    };
    // The first pair after the one of ordinal after (-1: from the first pair) whose looked-for name
    // is name, same length and letters without case; forward (party 0) looks for a pair's value and
    // puts in its key, else the other way round. None when no later pair looks for it.
    std::optional<cMatch> NextAfter(const cString& name, bool forward, int32_t after) const;

private:
    struct cEntry {
        int32_t ordinal;
        cString looked;
        cString replacement;
    };
    // Per direction (0: forward), the pairs by looked-for name, each list in key order.
    cStringNoCaseMap<std::vector<cEntry>> byName[2];
};
