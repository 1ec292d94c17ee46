#pragma once
// The library's byte sink.
#include <cstdint>

namespace xqstdnet {

class IWriter {
public:
    virtual ~IWriter() = default;
    virtual void WriteByte(uint8_t byte) = 0;
    virtual void Write(const void* data, uint32_t length) = 0;
    virtual bool Seek(uint32_t position) = 0;
    virtual uint32_t GetSize() const = 0;
    virtual void Flush() = 0;
    virtual bool HasFailed() const = 0;
};

} // namespace xqstdnet
