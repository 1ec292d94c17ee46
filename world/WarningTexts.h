#pragma once
// The warning table of a mission ("Scripts/datatables/Warnings.lua", global "Warnings"): the
// variant texts of each warning id and the unit-word escapes, with the least-used choice of a
// variant. Ids are the keys on the path to a table run together ("failure" holding "Explosion"
// gives "failureExplosion"); a table's string values, whatever their keys, are its variants.
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <vector>

class cScriptValue;

// One escape section: its escape characters in reading order and the replacement of each name
// (the escape character followed by the keys on the path, run together).
struct WarningEscapes {
    cString characters;
    cStringNoCaseMap<cString> replacements;
};

class WarningTexts {
public:
    static constexpr const char* kFileName = "Scripts/datatables/Warnings.lua";

    // Runs the file in a sandboxed state of its own and reads its table; a missing file or table
    // leaves everything empty.
    void Load();
    // Reads "escapecharacters" ("entity", "playerunit_section") and "messages" of the table.
    void Read(const cScriptValue& warnings);

    bool IsKnownId(const cString& id) const { return messages.count(id) != 0; }
    // The variants of the id; none for an unknown id.
    const std::vector<cString>& Variants(const cString& id) const;

    // Chooses one of the variants: those never used first, then the least used, never the one used
    // last while others share its count. draw is the random number that picks among the
    // candidates. The choice's use count rises and its last use becomes now. An empty list chooses
    // nothing (an empty text); a draw past the last candidate (ties in the last-use time leave
    // fewer candidates than the draw allows) takes the first candidate.
    cString PickLeastUsed(const std::vector<cString>& variants, uint32_t draw, float now);

    cStringNoCaseMap<std::vector<cString>> messages;
    WarningEscapes entityEscapes;
    WarningEscapes playerUnitEscapes;
    cStringNoCaseMap<int32_t> useCount;
    cStringNoCaseMap<float> lastUse;
};
