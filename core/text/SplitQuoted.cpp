#include "core/text/SplitQuoted.h"

#include "core/StringArray.h"

#include <cstring>
#include <string>

void SplitQuotedAppend(std::vector<cString>& tokens, const char* text, const char* separators) {
    if (!text) return;
    std::string token;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        if (!quoted && *p != '"' && separators && std::strchr(separators, *p)) {
            if (!token.empty()) tokens.emplace_back(token.c_str());
            token.clear();
            continue;
        }
        token.push_back(*p);
    }
    if (!token.empty()) tokens.emplace_back(token.c_str());
}

std::vector<cString> SplitQuoted(const char* text, const char* separators) {
    std::vector<cString> tokens;
    SplitQuotedAppend(tokens, text, separators);
    return tokens;
}

void AppendStrings(std::vector<cString>& tokens, const cStringArray& strings) {
    for (int32_t i = 0; i < strings.Count(); ++i)
        tokens.push_back(strings[i]);
}
