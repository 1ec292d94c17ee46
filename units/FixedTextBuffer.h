#pragma once
// A text builder of fixed capacity: pieces are appended in turn and a piece that would not fit is
// dropped whole, so the text never grows past the capacity and never reallocates.
#include <cstdint>

class cString;

class cFixedTextBuffer {
public:
    // Room for capacity characters and the terminating zero; the text starts empty (terminated).
    explicit cFixedTextBuffer(int32_t capacity);
    virtual ~cFixedTextBuffer();
    cFixedTextBuffer(const cFixedTextBuffer&) = delete;
    cFixedTextBuffer& operator=(const cFixedTextBuffer&) = delete;

    // Each appends the whole piece when length + its length fits the capacity, else nothing; true
    // when it was appended.
    bool Append(const char* text);
    // In decimal, with a minus sign for negative values.
    bool AppendInt(int32_t value);
    // By the string's stored length (embedded zeros included); a string without text appends "".
    bool AppendString(const cString& text);

    const char* Text() const { return buffer; }
    int32_t Length() const { return length; }
    int32_t Capacity() const { return capacity; }

private:
    bool AppendBytes(const char* bytes, int32_t count);

    char* buffer = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
};
