#pragma once
// Formatting helpers of the interface and the save lists: printf into a per-thread buffer, the
// date texts of each language, and small engine-string builders.
#include "core/String.h"

#include <cstdint>

constexpr int32_t kFormatTextSize = 1024;

// printf into a buffer of 1,024 characters (longer results are cut). The buffer belongs to the
// calling thread and stays valid until that thread's next call.
const char* FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf into a caller's buffer of 32 bytes, for short names such as "PlaneStock %d"; longer
// results are cut at 31 characters. Returns the buffer.
const char* FormatString32(char (&buffer)[32], const char* format, ...) __attribute__((format(printf, 2, 3)));

// The text-table key of a month, 1 to 12 ("globals.date_jan" ...); empty for any other month.
const char* MonthKey(int32_t month);

// The date text of language (the options' language name, compared without case): month keys and
// the parts around them are set off by "|" for the GUI's text renderer.
//   French, Italian: 5| |globals.date_mar|. 2009    Spanish: 5| |.de |globals.date_mar| |.de |2009
//   German: 5. |globals.date_mar| 2009              others: globals.date_mar| 5, 2009
void FormatDate(cString& out, int32_t year, int32_t month, int32_t day, const char* language);
// The same for the current language, which the options provide through SetLanguageSource.
void FormatDate(cString& out, int32_t year, int32_t month, int32_t day);

// The options register where the current language name comes from (null: none, English dates).
using LanguageSource = cString (*)();
void SetLanguageSource(LanguageSource source);

// value in the C library's "%f" form (six decimals).
cString FloatToText(float value);
// text followed by s.
cString ConcatTextString(const char* text, const cString& s);
