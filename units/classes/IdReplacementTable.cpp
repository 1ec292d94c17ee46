#include "units/classes/IdReplacementTable.h"

#include <algorithm>

cIdReplacementTable::cIdReplacementTable() {
    ResetSubstitutions();
    usageFlags.reserve(kReservedUsageFlags);
}

cIdReplacementTable::~cIdReplacementTable() {
    classSlots.Resize(0);
}

bool cIdReplacementTable::Replace(int32_t a, int32_t b) {
    if (!IsValidClass(a) || !IsValidClass(b)) return false;
    forward[a] = b;
    reverse[b] = a;
    return true;
}

bool cIdReplacementTable::FindFirstReplaced(int32_t& replaced, int32_t& replacing) const {
    const int32_t count = std::min(classSlots.Count(), kClassCount);
    for (int32_t i = 0; i < count; ++i) {
        if (forward[i] != i) {
            replaced = i;
            replacing = forward[i];
            return true;
        }
    }
    return false;
}

void cIdReplacementTable::Release(bool keepSubstitutions) {
    classSlots.Resize(0);
    usageFlags.clear();
    if (!keepSubstitutions) ResetSubstitutions();
}

void cIdReplacementTable::ResetSubstitutions() {
    for (int32_t i = 0; i < kClassCount; ++i)
        forward[i] = reverse[i] = i;
}

cIdReplacementTable* GetIdReplacementTable() {
    return cIdReplacementTable::GetOrCreate();
}
