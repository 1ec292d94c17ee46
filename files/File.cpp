#include "files/File.h"

#include <bit>
#include <climits>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "file values are stored as they lie in memory");

namespace {

// Reads a value of type T as it lies in the file; 0 unless all its bytes arrived.
template <class T> T ReadValue(cFile& file, uint32_t* outCount) {
    T value{};
    uint32_t got = file.Read(&value, sizeof(T), nullptr);
    if (outCount) *outCount = got;
    return got == sizeof(T) ? value : T{};
}

template <class T> void WriteValue(cFile& file, T value, uint32_t* outCount) {
    file.Write(&value, sizeof(T), outCount);
}

} // namespace

DEFINE_CLASS_INFO(cFile, cRoot, "cFile")

uint32_t cFile::GetSize(uint32_t* outHigh) {
    const uint64_t size = static_cast<uint64_t>(GetSize64());
    if (outHigh) *outHigh = static_cast<uint32_t>(size >> 32);
    return static_cast<uint32_t>(size);
}

int32_t cFile::ReadInt32(uint32_t* outCount) {
    return ReadValue<int32_t>(*this, outCount);
}

uint32_t cFile::ReadUInt32(uint32_t* outCount) {
    return ReadValue<uint32_t>(*this, outCount);
}

int16_t cFile::ReadInt16(uint32_t* outCount) {
    return ReadValue<int16_t>(*this, outCount);
}

uint16_t cFile::ReadUInt16(uint32_t* outCount) {
    return ReadValue<uint16_t>(*this, outCount);
}

float cFile::ReadFloat(uint32_t* outCount) {
    return ReadValue<float>(*this, outCount);
}

cString cFile::ReadString(uint32_t* outCount) {
    cString s;
    ReadStringInto(s, outCount);
    return s;
}

cString& cFile::ReadStringInto(cString& s, uint32_t* outCount) {
    uint32_t got = 0;
    const uint32_t length = ReadUInt32(&got);
    s.Release();
    if (got != sizeof(uint32_t) || length == 0) {
        if (outCount) *outCount = got;
        return s;
    }
    // A damaged or hostile length must not allocate gigabytes: beyond the cap the file has to hold
    // every byte it declares.
    bool fits = length <= kMaxPaddedString;
    if (!fits && length <= static_cast<uint32_t>(INT32_MAX)) {
        const int64_t left = GetSize64() - Tell();
        fits = left >= static_cast<int64_t>(length);
    }
    uint32_t read = 0;
    if (fits && s.Resize(static_cast<int32_t>(length), false)) {
        std::memset(s.Data(), ' ', length);
        read = Read(s.Data(), length, nullptr);
    }
    if (outCount) *outCount = sizeof(uint32_t) + read;
    return s;
}

cString cFile::ReadToEnd(uint32_t* outCount) {
    std::string bytes;
    char chunk[4096];
    while (true) {
        const uint32_t got = Read(chunk, sizeof(chunk), nullptr);
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    cString s;
    if (!bytes.empty() && bytes.size() <= static_cast<size_t>(INT32_MAX) &&
        s.Resize(static_cast<int32_t>(bytes.size()), false))
        std::memcpy(s.Data(), bytes.data(), bytes.size());
    if (outCount) *outCount = static_cast<uint32_t>(s.Length());
    return s;
}

void cFile::WriteInt32(int32_t value, uint32_t* outCount) {
    WriteValue(*this, value, outCount);
}

void cFile::WriteUInt32(uint32_t value, uint32_t* outCount) {
    WriteValue(*this, value, outCount);
}

void cFile::WriteFloat(float value, uint32_t* outCount) {
    WriteValue(*this, value, outCount);
}

void cFile::WriteText(const cString& text, uint32_t* outCount) {
    Write(text.CStr(), static_cast<uint32_t>(text.Length()), outCount);
}

void cFile::WriteString(const cString& text, uint32_t* outCount) {
    WriteUInt32(static_cast<uint32_t>(text.Length()), outCount);
    Write(text.CStr(), static_cast<uint32_t>(text.Length()), outCount);
}
