#include "files/MemoryFile.h"

#include <cstring>
#include <new>

namespace {

// A memory file over a fresh buffer of count bytes filled by file's Read at its position; null
// when the file cannot deliver them all (no uninitialised tail is ever handed out).
cMemoryFile* CopyToMemory(cFile* file, int32_t count) {
    // A count beyond what the file declares is refused before anything is allocated.
    if (file->GetSize64() - file->Tell() < count) return nullptr;
    cRefPtr<cByteBuffer> buffer;
    buffer.Attach(cByteBuffer::Create(count));
    if (!buffer) return nullptr;
    const uint32_t wanted = static_cast<uint32_t>(buffer->Size());
    if (wanted > 0 && file->Read(buffer->Data(), wanted, nullptr) != wanted) return nullptr;
    return cMemoryFile::FromBuffer(buffer.Get());
}

} // namespace

DEFINE_CLASS_INFO(cMemoryFile, cFile, "cMemoryFile")

cMemoryFile::cMemoryFile(cByteBuffer* buffer) : buffer(buffer) {}

cMemoryFile* cMemoryFile::FromBuffer(cByteBuffer* buffer) {
    if (!buffer) return nullptr;
    return new (std::nothrow) cMemoryFile(buffer);
}

bool cMemoryFile::Seek(int64_t offset, int32_t origin) {
    const int64_t base = origin == kSeekStart ? 0 : origin == kSeekCurrent ? position : buffer->Size();
    position = base + static_cast<int32_t>(static_cast<uint32_t>(offset));
    return true;
}

uint32_t cMemoryFile::Read(void* out, uint32_t count, uint32_t* outCount) {
    const int64_t size = buffer->Size();
    const int64_t left = position >= 0 && position < size ? size - position : 0;
    if (static_cast<int64_t>(count) > left) count = static_cast<uint32_t>(left);
    if (count > 0) std::memcpy(out, buffer->Data() + position, count);
    position += count;
    if (outCount) *outCount = count;
    return count;
}

uint32_t cMemoryFile::Write(const void*, uint32_t, uint32_t*) {
    return 0;
}

cMemoryFile* LoadToMemoryFile(cFile* file) {
    if (!file) return nullptr;
    if (cMemoryFile* memory = ClassCast<cMemoryFile>(file)) return cMemoryFile::FromBuffer(memory->Buffer());
    uint32_t high = 0;
    const uint32_t size = file->GetSize(&high);
    if (high != 0 || size > static_cast<uint32_t>(INT32_MAX) || !file->Seek(0, cFile::kSeekStart)) return nullptr;
    return CopyToMemory(file, static_cast<int32_t>(size));
}

cMemoryFile* cFile::ReadRangeToMemory(cFile* file, int64_t position, int32_t count) {
    if (!file || count < 0 || !file->Seek(position, kSeekStart)) return nullptr;
    return CopyToMemory(file, count);
}

cMemoryFile* MemoryFileFromBytes(const void* bytes, int32_t size) {
    if (!bytes) return nullptr;
    cRefPtr<cByteBuffer> buffer;
    buffer.Attach(cByteBuffer::Create(size));
    if (!buffer) return nullptr;
    if (buffer->Size() > 0) std::memcpy(buffer->Data(), bytes, static_cast<size_t>(buffer->Size()));
    return cMemoryFile::FromBuffer(buffer.Get());
}
