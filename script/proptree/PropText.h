#pragma once
// Helpers of the property text format shared by its readers and writers: the escapes of S texts,
// the byte tokens of BIN arrays, the length limits of names and the reports of broken texts.
#include <cstdint>
#include <string>

class cLexerBase;

// The nesting of blocks a reader follows; a deeper text is an error rather than a deep recursion.
constexpr int32_t kMaxPropBlockDepth = 64;
// The most elements an array of a text may declare (bytes for BIN).
constexpr uint32_t kMaxPropArrayCount = 1u << 20;

// Newline as \n, double quote as \q, backslash as \\; stops at the end of the text or after
// length characters.
std::string EscapeText(const char* text, size_t length);
// Reverses EscapeText; a backslash before any other character drops both, a trailing one is dropped.
std::string UnescapePropText(const char* text);
// The first character's hexadecimal value (any other character counts 0), shifted four bits
// and joined with the second character's when there is one; later characters are ignored.
uint8_t HexPairToByte(const char* text);
// At most maxLength characters of text (null gives "").
std::string TruncatedText(const char* text, size_t maxLength);
// True when the text is used up: the pending token is the empty unquoted token of the end.
bool AtTextEnd(cLexerBase& lexer);
// Reports a broken text with the lexer's file name and line to the diagnostic log.
void ReportTextError(cLexerBase& lexer, const char* message);
