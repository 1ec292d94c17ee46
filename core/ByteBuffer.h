#pragma once
// A reference-counted block of bytes: the storage that memory files share, so that one loaded
// file is read by many readers without copies. The process counts the live buffers and their
// bytes.
#include "core/RefCounted.h"

#include <cstdint>
#include <memory>

class cByteBuffer : public cRefCounted {
public:
    // A buffer of max(size, 1) bytes, so even an empty buffer has a valid data pointer; a size that
    // is not positive is recorded as 0. Starts with one reference, the caller's. Null when memory
    // runs out, so a size read from a damaged file cannot end the process.
    static cByteBuffer* Create(int32_t size);
    ~cByteBuffer() override;

    uint8_t* Data() { return data.get(); }
    const uint8_t* Data() const { return data.get(); }
    int32_t Size() const { return size; }

    // Live buffers and the sum of their sizes.
    static int32_t LiveCount();
    static int64_t LiveBytes();

private:
    cByteBuffer(std::unique_ptr<uint8_t[]> data, int32_t size);

    std::unique_ptr<uint8_t[]> data;
    int32_t size;
};
