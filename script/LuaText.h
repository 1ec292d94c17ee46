#pragma once
// The pieces every writer of Lua text shares: one escaper for quoted strings (values and keys
// alike), number texts that always read back as numbers, and the test for names that may stand
// bare on the left of a global assignment. Saved text is run as Lua, so anything that reaches it
// unescaped could change what the text does; every writer goes through these helpers.
#include <cstddef>
#include <cstdint>
#include <string>

// Appends the bytes as a double-quoted Lua string: backslash and double quote are preceded by a
// backslash, and every control byte (below 32, and 127) is written as a backslash and three decimal
// digits, so any byte sequence (zero bytes included) reads back unchanged and the text holds no
// line break inside a string.
void AppendLuaQuoted(std::string& out, const char* text, size_t length);
// The same for zero-terminated text; a null text gives "".
void AppendLuaQuoted(std::string& out, const char* text);

// A float with six decimals ("%f"). Infinities and NaN are written as the expressions 1/0, -1/0
// and 0/0, which evaluate to the same values when the text runs.
void AppendLuaFloat(std::string& out, float value);
// "%d".
void AppendLuaInt(std::string& out, int32_t value);
// A number narrowed to single precision: an integral value as an integer ("%d", or "%.0f" beyond
// the range of a 32-bit integer), any other value as AppendLuaFloat writes it.
void AppendLuaNumber(std::string& out, double value);

// Narrows a number to single precision; values beyond the float range become infinities (the plain
// conversion is undefined there).
float NarrowToFloat(double value);
// Whether the float has no fraction; false for infinities and NaN.
bool IsIntegralFloat(float value);

// True when the text is a Lua name (a letter or underscore, then letters, digits and underscores)
// and not one of the language's reserved words.
bool IsLuaName(const char* text);
