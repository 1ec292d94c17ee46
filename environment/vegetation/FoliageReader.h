#pragma once
// The typed reads of the vegetation placement files with every length checked against the bytes
// left: counts, strings and vertex blocks come from the file and are refused when the file cannot
// hold them, before anything is allocated. Past the end of the file a number reads as 0, as the
// file format expects of a truncated file.
#include "core/String.h"

#include <cstdint>

class cFile;

class cFoliageReader {
public:
    // A quadtree in a placement file is no deeper than this: a deeper one is refused.
    static constexpr int32_t kMaxDepth = 32;

    explicit cFoliageReader(cFile* file);

    uint32_t ReadU32();
    float ReadF32();
    // A 32-bit byte count, then the characters; false (and the rest of the file given up) when the
    // count runs past the end.
    bool ReadString(cString& out);
    // count bytes into out (null: skipped); false when fewer are left.
    bool ReadBytes(void* out, uint64_t count);
    uint64_t BytesLeft() const;
    // Whether a range [first, last] (inclusive; an empty one has last = first - 1) lies within count
    // items: what a node may draw without reading past its buffer.
    static bool IsRangeInside(uint32_t first, uint32_t last, uint64_t count);

private:
    cFile* file;
    int64_t size = 0;
};
