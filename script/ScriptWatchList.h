#pragma once
// Minimal: the names only; the developer menu that shows the watched script values and the reading
// of "Scripts\ActWatches.lua" are not there yet.
//
// The game's list of watched script names, without duplicates (names compare without case).
#include "core/String.h"

#include <cstdint>
#include <vector>

class ScriptWatchList {
public:
    // Moves the name to the end of the list (adding it when new).
    void Add(const char* name);
    // Removes every entry of the name; an unknown name changes nothing.
    void Remove(const char* name);
    int32_t Count() const { return static_cast<int32_t>(names.size()); }
    const cString& At(int32_t i) const { return names[i]; }

private:
    std::vector<cString> names;
};
