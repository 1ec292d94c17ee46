#include "core/text/SplitWords.h"

#include <cstring>
#include <string>

std::vector<cString> SplitWords(const char* text, const char* separators) {
    std::vector<cString> words;
    if (!text) return words;
    std::string word;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        if (!quoted && *p != '"' && separators && std::strchr(separators, *p)) {
            if (!word.empty()) words.emplace_back(word.c_str());
            word.clear();
            continue;
        }
        word.push_back(*p);
    }
    if (!word.empty()) words.emplace_back(word.c_str());
    return words;
}
