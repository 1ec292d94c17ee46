#pragma once
// The byte operations of an open file, for the code below the file system: core's lexers and
// writers work on a stream their caller opened, so core never opens files itself. The file system's
// files (cFile) are such streams.
#include <cstdint>

class cByteStream {
public:
    // Reads up to count bytes; returns the count delivered, also stored in *outCount when given.
    virtual uint32_t Read(void* buffer, uint32_t count, uint32_t* outCount = nullptr) = 0;
    // Writes up to count bytes; returns the count written, also stored in *outCount when given.
    virtual uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) = 0;
    virtual int64_t GetSize64() = 0;

protected:
    cByteStream() = default;
    virtual ~cByteStream() = default;
};
