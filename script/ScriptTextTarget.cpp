#include "script/ScriptTextTarget.h"

#include "files/SaveData.h"
#include "script/ScriptScramble.h"

cScriptTextTarget& cScriptTextTarget::Get() {
    static cScriptTextTarget target;
    return target;
}

void cScriptTextTarget::Write(const char* text, int32_t length) {
    if (length <= 0) return;
    if (scramble) {
        if (file) WriteScrambledText(file, text, length);
    } else if (file) {
        std::fwrite(text, 1, static_cast<size_t>(length), file);
    } else if (output) {
        output->AppendText(text, length);
    } else if (cSaveData* saveData = cSaveData::Instance()) {
        saveData->AppendText(text, length);
    }
}

void WriteScrambledText(std::FILE* file, const char* text, int32_t length) {
    std::string plain;
    plain.reserve(static_cast<size_t>(length));
    // Every writer hands over whole tokens, so a quoted string never spans two calls.
    bool quoted = false;
    for (int32_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < length) {
                plain.push_back(c);
                plain.push_back(text[++i]);
                continue;
            }
            if (c == '"') quoted = false;
            if (c == ' ') {
                // Kept as an escape: no blank ever reaches the scrambled text.
                plain += "\\032";
                continue;
            }
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        } else if (c == '"') {
            quoted = true;
        }
        plain.push_back(c);
    }
    std::string scrambled(plain.size(), '\0');
    for (size_t i = 0; i < plain.size(); ++i)
        scrambled[i] = static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(plain[i])));
    std::fwrite(scrambled.data(), 1, scrambled.size(), file);
}
