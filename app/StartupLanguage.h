#pragma once
// The language of the "already running" message, chosen before any engine object exists: the
// word after the first "Language" token of the user's "options.txt"; only when that file cannot
// be opened, the settings store's "language" value (a Windows language identifier); "english"
// otherwise.
#include "core/String.h"

#include <cstdint>
#include <string>

// The options file is read up to this many bytes: the language is its first line, and a folder or
// a huge file must never decide how much memory is taken.
constexpr int32_t kStartupOptionsReadCap = 64 * 1024;

cString GetStartupLanguage();

// The language named in the options file at path ("english" when it names none or cannot be
// read); opened tells whether the file could be opened at all.
cString ReadOptionsLanguage(const std::string& path, bool& opened);
// The language of a Windows language identifier: 1031 german, 1034 spanish, 1036 french,
// 1040 italian, anything else english.
const char* LanguageOfLanguageId(uint32_t id);

// The localised "already running" message and its caption (UTF-8).
struct sAlreadyRunningText {
    const char* text;
    const char* caption;
};
sAlreadyRunningText GetAlreadyRunningText(const cString& language);
