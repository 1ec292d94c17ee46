#pragma once
// The animation groups of one model ("open", "close", "fire" ...): each name has an index, given in
// the order the names were added, and each index the length of its group in seconds.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cAnimGroupTable : public cRefCounted {
public:
    // The index of the name (any letter case), or -1.
    int32_t Find(const cString& name) const;
    // The index of the name, adding it with the next index when absent.
    int32_t Add(const cString& name);
    // Grows the lengths to index + 1 entries and raises entry index to value when value is larger.
    void SetLength(int32_t index, float value);
    // The length of group index; 0 for an index the table has no entry for.
    float GetLength(int32_t index) const;
    int32_t GroupCount() const { return static_cast<int32_t>(groups.size()); }

private:
    struct sNoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::map<std::string, int32_t, sNoCaseLess> groups;
    std::vector<float> lengths;
};
