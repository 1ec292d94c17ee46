#pragma once
// The bytes of a control preset file holding the Lua text: the 15-byte header, then the text with
// every byte scrambled as the preset writer scrambles it.
#include "media/ControlPresetFiles.h"
#include "script/ScriptScramble.h"

#include <string>

inline std::string PresetFileBytes(const std::string& text) {
    std::string out(cControlPresetFiles::kHeader, cControlPresetFiles::kHeaderSize);
    for (char c : text)
        out.push_back(static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(c))));
    return out;
}
