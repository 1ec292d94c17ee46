#pragma once
// Splits a text into words at any of a set of separator characters. A double quote opens or
// closes a quoted section in which separators do not split; the quotes stay part of the word.
// Runs of separators give no empty words.
#include "core/String.h"

#include <vector>

std::vector<cString> SplitWords(const char* text, const char* separators);
