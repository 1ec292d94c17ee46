#pragma once
// The engine string: names, keys, paths and texts throughout the program. Its zero-terminated
// buffer comes from the memory manager and holds exactly length + 1 bytes, never more, so the
// length alone tells the size to release. An empty string owns no buffer.
#include <cstdint>
#include <initializer_list>
#include <list>
#include <string_view>

class cString {
public:
    cString() = default;
    // Copies text; a null text gives the empty string.
    cString(const char* text);
    // A string of exactly that one character.
    explicit cString(char character);
    cString(const cString& other);
    cString(cString&& other) noexcept;
    cString& operator=(const cString& other);
    cString& operator=(cString&& other) noexcept;
    ~cString() { Release(); }

    // The decimal text of value.
    static cString FromInt(int32_t value);
    static cString FromUnsigned(uint32_t value);
    // One character per 16-bit unit of wide, each its low byte; a null text gives the empty string.
    static cString FromWide(const char16_t* wide);

    // Gives the buffer back to the memory manager and leaves the string empty.
    void Release();
    // Sets the length to n with a fresh buffer of exactly n + 1 bytes, zero-terminated. With keep,
    // the first min(length, n) characters survive; any others are left for the caller to write.
    // n equal to the length changes nothing. False, with the string unchanged, when n is negative
    // or the buffer cannot be had.
    bool Resize(int32_t n, bool keep);
    // Resizes to n keeping the text; characters added at the end get the fill byte.
    bool ResizeFill(int32_t n, char fill);
    // The text's leading decimal number as atoi reads it (0 when there is none); out of range saturates.
    int32_t ToInt() const;

    void Assign(const cString& other);
    // Copies text; a null text makes the string empty.
    void AssignText(const char* text);
    void Append(const cString& other);
    void AppendInt(int32_t value);
    cString Concat(const cString& other) const;
    cString ConcatInt(int32_t value) const;

    // Equality without case with a C text; the empty string equals a null or empty text.
    bool EqualsNoCase(const char* text) const;
    // Equality without case; strings of different lengths never match, two empty strings do.
    bool EqualsNoCaseStr(const cString& other) const;
    // True when the strings differ without regard to case.
    bool CompareNoCase(const cString& other) const;
    // Lowers 'A' to 'Z' in place and nothing else.
    void ToLower();

    // Up to count characters from start, clamped to the text. A negative start eats into count
    // and begins at 0; when nothing is left the result is empty.
    cString Mid(int32_t start, int32_t count) const;
    // Removes up to count characters at start; a start outside the text changes nothing.
    void Erase(int32_t start, int32_t count);
    // Removes the leading characters found in set; a null or empty set does nothing.
    void TrimLeft(const char* set);
    // Removes the trailing characters found in set, but never the first character.
    void TrimRight(const char* set);
    // True when text is a prefix of the characters from pos on.
    bool MatchesAt(const char* text, int32_t pos) const;
    // The index of the last character at or before pos that occurs in set, or -1.
    int32_t FindLastOf(const char* set, int32_t pos) const;
    // The position of the last occurrence of sub that ends at or before min(limit, length), the
    // very start included; -1 when there is none or either text is empty.
    int32_t FindLast(const char* sub, int32_t limit) const;
    // Replaces occurrences of from by to, left to right; the inserted text is never searched
    // again. n = 1 replaces the first occurrence only; n <= 0 replaces all. Returns the position
    // of the next occurrence that was not replaced, or -1.
    int32_t Replace(const char* from, const char* to, int32_t n);

    int32_t Length() const { return length; }
    // The text, or a shared empty text when the string has none.
    const char* CStr() const;
    // The buffer for writing characters after Resize; null when the string is empty.
    char* Data() { return text; }

private:
    // Makes the string the pieces joined, in a fresh buffer; the pieces may lie in the old one.
    // False, with the string unchanged, when the buffer cannot be had.
    bool Rebuild(std::initializer_list<std::string_view> pieces);
    std::string_view View() const { return {CStr(), static_cast<size_t>(length)}; }
    bool Holds(const char* p) const;

    int32_t length = 0;
    char* text = nullptr;
};

// Erases every entry that equals s without regard to case (same length; two empty strings match).
void RemoveNoCase(std::list<cString>& list, const cString& s);
