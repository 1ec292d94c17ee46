#pragma once
// Minimal: the indented text output that the property-tree writers use; no other writes yet.
//
// An indented text output stream: a line that has just begun gets the indentation (level times
// width fill characters) before its first text. The level belongs to the writers, which raise and
// lower it around nested blocks. Lines end in "\r\n". The bytes go to a file or to memory.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <string>

class cFile;

class cTextOutStream {
public:
    explicit cTextOutStream(int32_t indentWidth = 4, char fill = ' ') : width(indentWidth), fill(fill) {}
    virtual ~cTextOutStream() = default;
    cTextOutStream(const cTextOutStream&) = delete;
    cTextOutStream& operator=(const cTextOutStream&) = delete;

    // Writes the pending indentation when a line has just begun, then the text; null writes nothing.
    void Write(const char* text);
    void Write(const char* text, size_t size);
    void Write(const cString& text) { Write(text.CStr(), static_cast<size_t>(text.Length())); }
    // Ends the line with "\r\n".
    void NewLine();
    // "%d", "%u" and "%.4f".
    void WriteInt(int32_t value);
    void WriteUInt(uint32_t value);
    void WriteFloat(float value);

    int32_t Level() const { return level; }
    void SetLevel(int32_t value) { level = value; }

protected:
    virtual void WriteBytes(const char* data, size_t size) = 0;

private:
    int32_t level = 0;
    int32_t width;
    char fill;
    bool lineStart = true;
};

// Collects the text in memory.
class cMemoryTextOutStream : public cTextOutStream {
public:
    using cTextOutStream::cTextOutStream;
    const std::string& Text() const { return text; }

protected:
    void WriteBytes(const char* data, size_t size) override { text.append(data, size); }

private:
    std::string text;
};

// Writes to an open file, which stays the caller's.
class cFileTextOutStream : public cTextOutStream {
public:
    explicit cFileTextOutStream(cFile* file, int32_t indentWidth = 4, char fill = ' ')
        : cTextOutStream(indentWidth, fill), file(file) {}
    // False once a write has come up short.
    bool Good() const { return good; }

protected:
    void WriteBytes(const char* data, size_t size) override;

private:
    cFile* file;
    bool good = true;
};
