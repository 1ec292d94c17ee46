#pragma once
// Small C-text helpers used program-wide: the null-safe name comparison, text copies, bounded
// formatting into a caller's buffer, the upper-casing of Windows-1252 text and the cutting of UTF-8
// text to a length.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// 0 when a and b are the same pointer (two nulls included), -1 when only a is null, 1 when only
// b is null, otherwise the case-insensitive comparison of the two texts (ASCII letters only).
int32_t StrCmpNoCaseNull(const char* a, const char* b);

// A new copy of text, terminator included; null for null.
std::unique_ptr<char[]> StrDup(const char* text);

// Formats into a caller buffer of 100 characters; longer results are cut, never overflow it.
constexpr int32_t kFormatText100Size = 100;
int32_t FormatText100(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Converts text in place to upper case: ASCII letters and the Windows-1252 lower-case letters
// that have an upper-case partner; every other byte stays.
void UpperCaseText(char* text);

// The first limit bytes of text, fewer when byte limit falls inside a UTF-8 sequence (the whole
// sequence goes); text itself when it is no longer.
std::string CutUtf8(std::string_view text, size_t limit);
