#include "gui/text/TextToken.h"

#include "gui/text/AsciiCase.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Bytes 128-255 read as negative and so count as separators.
bool IsSeparator(char c) {
    return static_cast<signed char>(c) <= 32 || c == 127;
}

bool IsPrintable(char c) {
    const auto code = static_cast<signed char>(c);
    return code >= 32 && code <= 126;
}

} // namespace

char* cTextToken::AllocText(int32_t length) {
    return new char[static_cast<size_t>(length) + 1];
}

void cTextToken::FreeText(char* text) {
    delete[] text;
}

cTextToken::cTextToken(const char* source) {
    if (!source) return;
    const auto length = static_cast<int32_t>(std::strlen(source));
    text = AllocText(length);
    std::memcpy(text, source, static_cast<size_t>(length) + 1);
}

cTextToken& cTextToken::operator=(const cTextToken& other) {
    if (this != &other) *this = cTextToken(other);
    return *this;
}

cTextToken& cTextToken::operator=(cTextToken&& other) noexcept {
    if (this != &other) {
        Free();
        text = other.text;
        other.text = nullptr;
    }
    return *this;
}

void cTextToken::Free() {
    FreeText(text);
    text = nullptr;
}

void cTextToken::Adopt(char* owned) {
    Free();
    text = owned;
}

int32_t cTextToken::GetLength() const {
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

float cTextToken::ToFloat() const {
    return text ? static_cast<float>(std::atof(text)) : 0.0f;
}

bool cTextToken::Equals(const char* keyword) const {
    if (!text || !keyword) return false;
    size_t i = 0;
    for (; text[i] && keyword[i]; ++i)
        if (gui_ascii::LowerAscii(text[i]) != gui_ascii::LowerAscii(keyword[i])) return false;
    return text[i] == keyword[i];
}

int32_t FirstWord(const char* text, cTextToken& token) {
    if (!text || IsSeparator(text[0])) return 0;
    int32_t length = 0;
    while (!IsSeparator(text[length]))
        ++length;
    char* word = cTextToken::AllocText(length);
    std::memcpy(word, text, static_cast<size_t>(length));
    word[length] = 0;
    token.Adopt(word);
    return length;
}

std::vector<const char*> WordStarts(const char* line) {
    // The walk of GetWord, once: where it would take word n for every n.
    std::vector<const char*> starts;
    if (!line || !line[0]) return starts;
    int32_t counter = IsPrintable(line[0]) ? 0 : -1;
    size_t pos = 0;
    while (IsPrintable(line[pos])) {
        if (counter == static_cast<int32_t>(starts.size())) starts.push_back(line + pos);
        if (line[pos] == ' ') {
            while (line[pos] == ' ')
                ++pos;
            if (!line[pos]) return starts;
            ++counter;
        } else {
            ++pos;
        }
    }
    return starts;
}

cTextToken GetWord(const char* line, int32_t n) {
    cTextToken token;
    if (!line || !line[0]) return token;
    int32_t counter = IsPrintable(line[0]) ? 0 : -1;
    size_t pos = 0;
    while (IsPrintable(line[pos])) {
        if (counter == n) {
            FirstWord(line + pos, token);
            return token;
        }
        if (line[pos] == ' ') {
            while (line[pos] == ' ')
                ++pos;
            if (!line[pos]) return token;
            ++counter;
        } else {
            ++pos;
        }
    }
    return token;
}
