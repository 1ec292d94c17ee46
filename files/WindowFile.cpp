#include "files/WindowFile.h"

#include <algorithm>
#include <new>

cWindowFile* cWindowFile::Create(cFile* target, int64_t start, int64_t length) {
    if (!target) return nullptr;
    cWindowFile* window = new (std::nothrow) cWindowFile(target, start, std::max<int64_t>(length, 0));
    if (!window) target->Release();
    return window;
}

cWindowFile::cWindowFile(cFile* target, int64_t start, int64_t length)
    : start(start), end(start + length), current(start) {
    this->target.Attach(target);
    target->Seek(start, kSeekStart);
}

bool cWindowFile::Seek(int64_t offset, int32_t origin) {
    const int64_t base = origin == kSeekStart ? start : origin == kSeekCurrent ? current : end;
    // Offsets are untrusted: they are compared with the room on either side, so no sum overflows.
    const bool past = offset > end - base;
    const bool before = offset < start - base;
    current = past ? end : before ? start : base + offset;
    return target->Seek(current, kSeekStart) && !past && !before;
}

uint32_t cWindowFile::Limit(uint32_t count) const {
    const int64_t left = current < end ? end - current : 0;
    return static_cast<uint32_t>(std::min<int64_t>(count, left));
}

uint32_t cWindowFile::Read(void* buffer, uint32_t count, uint32_t* outCount) {
    count = Limit(count);
    const uint32_t got = count > 0 ? target->Read(buffer, count, nullptr) : 0;
    current += got;
    if (outCount) *outCount = got;
    return got;
}

uint32_t cWindowFile::Write(const void* buffer, uint32_t count, uint32_t* outCount) {
    count = Limit(count);
    const uint32_t put = count > 0 ? target->Write(buffer, count, nullptr) : 0;
    current += put;
    if (outCount) *outCount = put;
    return put;
}
