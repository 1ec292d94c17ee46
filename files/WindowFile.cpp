#include "files/WindowFile.h"

#include <new>

cWindowFile* cWindowFile::Create(cFile* target, int64_t start, int64_t length) {
    if (!target) return nullptr;
    cWindowFile* window = new (std::nothrow) cWindowFile(target, start, length);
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
    current = base + offset;
    return target->Seek(current, kSeekStart);
}

uint32_t cWindowFile::Read(void* buffer, uint32_t count, uint32_t* outCount) {
    const uint32_t got = target->Read(buffer, count, nullptr);
    current += got;
    if (outCount) *outCount = got;
    return got;
}

uint32_t cWindowFile::Write(const void* buffer, uint32_t count, uint32_t* outCount) {
    const uint32_t put = target->Write(buffer, count, nullptr);
    current += put;
    if (outCount) *outCount = put;
    return put;
}
