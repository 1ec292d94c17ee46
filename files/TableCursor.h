#pragma once
// Reads the little-endian fields of an archive's table out of a block of bytes, never past its end.
// A read that does not fit fails the cursor for good and yields 0, so a parser reads a group of
// fields and then checks Ok() once. Archive tables come from files and are untrusted.
#include "core/String.h"

#include <cstddef>
#include <cstdint>

class cTableCursor {
public:
    cTableCursor(const uint8_t* data, size_t size) : data(data), size(size) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    void Skip(size_t count);
    // Reads count bytes and compares them with tag; a mismatch fails the cursor.
    bool ExpectTag(const char* tag, size_t count);
    // A name field: a byte length L, then L bytes that hold the name followed by its zero byte.
    // An empty name, a zero byte inside the name or a missing final zero byte fails the cursor.
    bool ReadName(cString& name);

    bool Ok() const { return ok; }
    size_t Position() const { return position; }
    size_t Remaining() const { return ok ? size - position : 0; }

private:
    // The next count bytes, or null (failing the cursor) when fewer remain.
    const uint8_t* Take(size_t count);

    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool ok = true;
};
