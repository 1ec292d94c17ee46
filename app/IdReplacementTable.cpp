#include "app/IdReplacementTable.h"

cIdReplacementTable::cIdReplacementTable() {
    ResetSubstitutions();
}

bool cIdReplacementTable::Replace(int32_t a, int32_t b) {
    if (a < 0 || a >= kClassCount || b < 0 || b >= kClassCount) return false;
    forward[static_cast<size_t>(a)] = b;
    reverse[static_cast<size_t>(b)] = a;
    return true;
}

void cIdReplacementTable::ResetSubstitutions() {
    for (int32_t i = 0; i < kClassCount; ++i) {
        forward[static_cast<size_t>(i)] = i;
        reverse[static_cast<size_t>(i)] = i;
    }
}

int32_t cIdReplacementTable::Forward(int32_t id) const {
    return id >= 0 && id < kClassCount ? forward[static_cast<size_t>(id)] : id;
}

int32_t cIdReplacementTable::Reverse(int32_t id) const {
    return id >= 0 && id < kClassCount ? reverse[static_cast<size_t>(id)] : id;
}

cIdReplacementTable* GetIdReplacementTable() {
    return cIdReplacementTable::GetOrCreate();
}
