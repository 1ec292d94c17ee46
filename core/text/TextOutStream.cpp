#include "core/text/TextOutStream.h"

#include "files/File.h"

#include <cstdio>
#include <cstring>

void cTextOutStream::Write(const char* text) {
    if (text) Write(text, std::strlen(text));
}

void cTextOutStream::Write(const char* text, size_t size) {
    if (!text) return;
    if (lineStart) {
        lineStart = false;
        for (int32_t i = 0; i < level * width; ++i)
            WriteBytes(&fill, 1);
    }
    if (size > 0) WriteBytes(text, size);
}

void cTextOutStream::NewLine() {
    WriteBytes("\r\n", 2);
    lineStart = true;
}

void cTextOutStream::WriteInt(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    Write(buffer);
}

void cTextOutStream::WriteUInt(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    Write(buffer);
}

void cTextOutStream::WriteFloat(float value) {
    // The largest floats take 39 digits before the point.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.4f", static_cast<double>(value));
    Write(buffer);
}

void cFileTextOutStream::WriteBytes(const char* data, size_t size) {
    if (!file || !good) return;
    const uint32_t count = static_cast<uint32_t>(size);
    if (file->Write(data, count) != count) good = false;
}
