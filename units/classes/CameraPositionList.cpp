#include "units/classes/CameraPositionList.h"

void CameraPositionList::Reserve(int32_t n) {
    if (n < 1) n = 1;
    if (Capacity() < n) records.reserve(static_cast<size_t>(n));
}

void CameraPositionList::Resize(int32_t n) {
    if (n < 0) n = 0;
    Reserve(n);
    records.resize(static_cast<size_t>(n));
}

CameraPositionList::Record* CameraPositionList::At(int32_t i) {
    // A negative index would read before the first record.
    if (i < 0) return nullptr;
    if (i >= Count()) Resize(i + 1);
    return &records[static_cast<size_t>(i)];
}
