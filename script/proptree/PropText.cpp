#include "script/proptree/PropText.h"

#include "core/DebugLog.h"
#include "core/text/LexerBase.h"

#include <cstring>

std::string EscapeText(const char* text, size_t length) {
    std::string out;
    if (!text) return out;
    for (size_t i = 0; i < length && text[i] != 0; ++i) {
        switch (text[i]) {
        case '\n':
            out += "\\n";
            break;
        case '"':
            out += "\\q";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += text[i];
        }
    }
    return out;
}

std::string UnescapePropText(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\\') {
            out += *p;
            continue;
        }
        const char next = p[1];
        if (next == 0) break;
        ++p;
        if (next == 'n')
            out += '\n';
        else if (next == 'q')
            out += '"';
        else if (next == '\\')
            out += '\\';
    }
    return out;
}

namespace {

uint8_t HexValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

} // namespace

uint8_t HexPairToByte(const char* text) {
    if (!text || text[0] == 0) return 0;
    if (text[1] == 0) return HexValue(text[0]);
    return static_cast<uint8_t>((HexValue(text[0]) << 4) | HexValue(text[1]));
}

std::string TruncatedText(const char* text, size_t maxLength) {
    if (!text) return {};
    return std::string(text, strnlen(text, maxLength));
}

bool AtTextEnd(cLexerBase& lexer) {
    const char* token = lexer.NextToken();
    return token[0] == 0 && !lexer.IsQuoted() && lexer.AtEnd();
}

void ReportTextError(cLexerBase& lexer, const char* message) {
    DebugPrintf("%s(%d): %s", lexer.FileName().CStr(), lexer.Line() + 1, message);
}
