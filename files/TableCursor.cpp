#include "files/TableCursor.h"

#include <cstring>

const uint8_t* cTableCursor::Take(size_t count) {
    if (!ok || count > size - position) {
        ok = false;
        return nullptr;
    }
    const uint8_t* at = data + position;
    position += count;
    return at;
}

uint8_t cTableCursor::ReadU8() {
    const uint8_t* at = Take(1);
    return at ? at[0] : 0;
}

uint16_t cTableCursor::ReadU16() {
    const uint8_t* at = Take(2);
    return at ? static_cast<uint16_t>(at[0] | at[1] << 8) : 0;
}

uint32_t cTableCursor::ReadU32() {
    const uint8_t* at = Take(4);
    if (!at) return 0;
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void cTableCursor::Skip(size_t count) {
    Take(count);
}

bool cTableCursor::ExpectTag(const char* tag, size_t count) {
    const uint8_t* at = Take(count);
    if (at && std::memcmp(at, tag, count) == 0) return true;
    ok = false;
    return false;
}

bool cTableCursor::ReadName(cString& name) {
    const size_t length = ReadU8();
    const uint8_t* at = Take(length);
    // The name is the text before the field's one zero byte, its last.
    if (!at || length < 2 || at[length - 1] != 0 || std::memchr(at, 0, length - 1) != nullptr) {
        ok = false;
        return false;
    }
    name = cString(reinterpret_cast<const char*>(at));
    return true;
}
