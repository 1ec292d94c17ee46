#pragma once
// Collects bytes, usually UTF-8 text, for the wire and the log. Not zero-terminated.
#include "online/stdnet/List.h"
#include "online/stdnet/MemoryPooledObject.h"

#include <cstdint>

namespace xqstdnet {

class ZString;

class ZUtf8Buffer : public ZMemoryPooledObject {
public:
    ZUtf8Buffer() : bytes(16) {}
    explicit ZUtf8Buffer(int32_t capacity) : bytes(capacity) {}

    void AppendBytes(const char* data, int32_t length);
    void AppendBuffer(const ZUtf8Buffer& other);
    // One 16-bit code as one to three bytes; surrogates are encoded one by one.
    void AppendChar(char16_t code);
    void AppendText(const char* text);
    void AppendWideText(const char16_t* text);
    void AppendString(const ZString& text);
    void AppendInteger(int value);

    const char* GetData() const { return bytes.GetData(); }
    int32_t GetLength() const { return bytes.GetCount(); }
    int32_t GetCapacity() const { return bytes.GetCapacity(); }
    void Clear() { bytes.Clear(); }

private:
    TList<char> bytes;
};

} // namespace xqstdnet
