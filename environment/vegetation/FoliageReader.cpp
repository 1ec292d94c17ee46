#include "environment/vegetation/FoliageReader.h"

#include "files/File.h"

#include <cstring>
#include <vector>

cFoliageReader::cFoliageReader(cFile* file) : file(file) {
    size = file ? file->GetSize64() : 0;
}

uint64_t cFoliageReader::BytesLeft() const {
    if (!file) return 0;
    const int64_t at = file->Tell();
    return at >= 0 && at < size ? static_cast<uint64_t>(size - at) : 0;
}

uint32_t cFoliageReader::ReadU32() {
    uint8_t bytes[4] = {};
    if (!ReadBytes(bytes, 4)) return 0;
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float cFoliageReader::ReadF32() {
    const uint32_t bits = ReadU32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool cFoliageReader::ReadString(cString& out) {
    out = cString();
    const uint32_t length = ReadU32();
    if (length == 0) return true;
    if (length > BytesLeft()) return false;
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    if (!ReadBytes(text.data(), length)) return false;
    out = cString(text.data());
    return true;
}

bool cFoliageReader::ReadBytes(void* out, uint64_t count) {
    if (count > BytesLeft()) {
        // Nothing more is read from a file that falls short: what follows reads as zeros.
        if (file) file->Seek(0, cFile::kSeekEnd);
        return false;
    }
    if (count == 0) return true;
    if (!out) return file->Seek(static_cast<int64_t>(count), cFile::kSeekCurrent);
    uint8_t* at = static_cast<uint8_t*>(out);
    while (count > 0) {
        const uint32_t chunk = count > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(count);
        if (file->Read(at, chunk) != chunk) return false;
        at += chunk;
        count -= chunk;
    }
    return true;
}

bool cFoliageReader::IsRangeInside(uint32_t first, uint32_t last, uint64_t count) {
    const uint64_t end = static_cast<uint64_t>(last) + 1;
    return first <= end && end <= count;
}
