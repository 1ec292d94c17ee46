#include "script/ScriptTextTarget.h"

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
    }
}

void WriteScrambledText(std::FILE* file, const char* text, int32_t length) {
    std::string scrambled;
    scrambled.reserve(static_cast<size_t>(length));
    // Every writer hands over whole tokens, so a quoted string never spans two calls.
    bool quoted = false;
    for (int32_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < length) {
                scrambled.push_back(static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(c))));
                ++i;
                scrambled.push_back(static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(text[i]))));
                continue;
            }
            if (c == '"') quoted = false;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        } else if (c == '"') {
            quoted = true;
        }
        scrambled.push_back(static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(c))));
    }
    std::fwrite(scrambled.data(), 1, scrambled.size(), file);
}
