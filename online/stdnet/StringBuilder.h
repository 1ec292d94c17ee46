#pragma once
// Collects 16-bit characters and turns them into a ZString; 8-bit input is widened as signed bytes.
#include "online/stdnet/List.h"
#include "online/stdnet/MemoryPooledObject.h"

#include <cstdint>

namespace xqstdnet {

class ZString;

class ZStringBuilder : public ZMemoryPooledObject {
public:
    explicit ZStringBuilder(int32_t capacity = 0) : units(capacity) {}

    void Append(const ZString& text);
    void AppendChars(const char16_t* data, int32_t count);
    void AppendWideText(const char16_t* text);
    void AppendChar(char16_t unit);
    void AppendAscii(const char* data, int32_t length);
    void AppendAscii(const char* text);
    // Decodes the bytes as UTF-8 and appends every completed character.
    void AppendUtf8(const char* data, int32_t length);
    void AppendUtf8(const char* text);
    void AppendInteger(int value);

    int32_t GetLength() const { return units.GetCount(); }
    const char16_t* GetData() const { return units.GetData(); }
    // A new string of the collected characters; the builder keeps them.
    ZString ToString() const;

private:
    TList<char16_t> units;
};

} // namespace xqstdnet
