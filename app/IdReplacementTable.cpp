#include "app/IdReplacementTable.h"

namespace {

bool IsClassNumber(int32_t classId) {
    return classId >= 0 && classId < cIdReplacementTable::kClassCount;
}

} // namespace

cIdReplacementTable::cIdReplacementTable() {
    ResetToIdentity();
    usageFlags.reserve(kInitialUsageCapacity);
}

cIdReplacementTable::~cIdReplacementTable() {
    classSlots.Destroy();
    usageFlags.clear();
}

bool cIdReplacementTable::Replace(int32_t a, int32_t b) {
    if (!IsClassNumber(a) || !IsClassNumber(b)) return false;
    forward[a] = b;
    reverse[b] = a;
    return true;
}

int32_t cIdReplacementTable::Forward(int32_t classId) const {
    return IsClassNumber(classId) ? forward[classId] : classId;
}

int32_t cIdReplacementTable::Reverse(int32_t classId) const {
    return IsClassNumber(classId) ? reverse[classId] : classId;
}

void cIdReplacementTable::ResetToIdentity() {
    for (int32_t i = 0; i < kClassCount; ++i) {
        forward[i] = i;
        reverse[i] = i;
    }
}

void cIdReplacementTable::ReleaseSceneClasses(bool reloading) {
    classSlots.Resize(0);
    usageFlags.clear();
    if (!reloading) ResetToIdentity();
}

cIdReplacementTable* GetIdReplacementTable() {
    return cIdReplacementTable::GetOrCreate();
}
