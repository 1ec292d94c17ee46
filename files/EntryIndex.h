#pragma once
// Finds archive entries by name without regard to case, as every archive device must on each
// open and existence test. Each name maps to the first entry that bears it, so a name repeated in
// a table resolves as a walk of the table in order would.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class cEntryIndex {
public:
    // Records index for name unless the name has an entry already.
    void Add(const cString& name, int32_t index);
    // The index recorded for name, or -1.
    int32_t Find(const cString& name) const;
    void Clear() { names.clear(); }

private:
    // Hash and compare names without regard to case.
    struct sNoCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct sNoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::unordered_map<std::string, int32_t, sNoCaseHash, sNoCaseEqual> names;
};
