#pragma once
// Splits a text into tokens at any of a set of separator characters. A double quote opens or
// closes a quoted section in which separators do not split; the quotes stay part of the token.
// Runs of separators give no empty tokens.
#include "core/String.h"

#include <vector>

class cStringArray;

std::vector<cString> SplitQuoted(const char* text, const char* separators);
// The same, appending to tokens.
void SplitQuotedAppend(std::vector<cString>& tokens, const char* text, const char* separators);
// Appends every string of the array to tokens.
void AppendStrings(std::vector<cString>& tokens, const cStringArray& strings);
