#pragma once
// The engine string of 16-bit characters. Its zero-terminated buffer comes from the memory manager
// and holds exactly 2 x length + 2 bytes, so the length alone tells the size to release. An empty
// string owns no buffer.
#include <cstdint>

class cWString {
public:
    cWString() = default;
    cWString(const cWString& other);
    cWString(cWString&& other) noexcept;
    cWString& operator=(const cWString& other);
    cWString& operator=(cWString&& other) noexcept;
    ~cWString() { Release(); }

    // One character per byte of text, each byte widened without sign (no code-page conversion);
    // a null text gives the empty string.
    static cWString FromText(const char* text);

    // Gives the buffer back to the memory manager and leaves the string empty.
    void Release();
    // Sets the length to n with a fresh buffer of exactly n + 1 characters, zero-terminated. With
    // keep, the first min(length, n) characters survive; any others are left for the caller to
    // write. n equal to the length changes nothing. False, with the string unchanged, when n is
    // out of range or the buffer cannot be had.
    bool Resize(int32_t n, bool keep);

    // Appends the other string in place (nothing when it is empty, or when the joined length would
    // not fit, which leaves this one unchanged).
    void Append(const cWString& other);
    // A new string holding this one followed by the other.
    cWString Concat(const cWString& other) const;

    int32_t Length() const { return length; }
    // The text, or a shared empty text when the string has none.
    const char16_t* CStr() const;
    // The buffer for writing characters after Resize; null when the string is empty.
    char16_t* Data() { return text; }

private:
    int32_t length = 0;
    char16_t* text = nullptr;
};
