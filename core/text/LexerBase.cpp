#include "core/text/LexerBase.h"

#include "core/text/TextHelpers.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

} // namespace

cLexerBase::cLexerBase(const char* extraSeparators, const cString& name)
    : separators(";"), fileName(name.Length() > 0 ? name : cString("unknown file")) {
    if (extraSeparators) separators += extraSeparators;
}

char cLexerBase::PeekChar() {
    if (!currentValid) {
        char c = 0;
        if (!atEnd && ReadByte(c)) {
            currentChar = c;
            if (c == '\n') ++line;
        } else {
            atEnd = true;
            currentChar = 0;
        }
        currentValid = true;
    }
    return currentChar;
}

char cLexerBase::NextChar() {
    previousChar = currentChar;
    currentValid = false;
    return PeekChar();
}

bool cLexerBase::IsSeparator(char c) const {
    return separators.find(c) != std::string::npos;
}

void cLexerBase::AppendToToken(char c) {
    // A zero byte would end the text early while the length counts on; it is dropped.
    if (c != 0 && tokenLength < kTokenSize - 1) {
        token[tokenLength++] = c;
        token[tokenLength] = 0;
    }
}

const char* cLexerBase::NextToken() {
    if (tokenPending) return token;
    atEndBeforeToken = atEnd;
    quoted = false;
    tokenLength = 0;
    token[0] = 0;
    PeekChar();
    tokenPending = true;
    if (atEnd) return token;

    // Pass over whitespace and comments; the loop leaves with the token's first character
    // consumed into previousChar.
    for (;;) {
        PeekChar();
        if (atEnd) return token;
        if (IsWhitespace(currentChar)) {
            NextChar();
            continue;
        }
        NextChar();
        if (previousChar == '/' && currentChar == '/') {
            while (currentChar != '\n' && !atEnd)
                NextChar();
            NextChar();
            continue;
        }
        if (previousChar == '/' && currentChar == '*') {
            // The "*" that opens the comment also closes it when a "/" follows: "/*/" is whole.
            while (!(previousChar == '*' && currentChar == '/') && !atEnd)
                NextChar();
            NextChar();
            continue;
        }
        break;
    }

    if (IsSeparator(previousChar)) {
        AppendToToken(previousChar);
        return token;
    }
    if (previousChar == '"') {
        quoted = true;
        while (!atEnd) {
            PeekChar();
            if (atEnd) break;
            if (currentChar == '"') {
                NextChar();
                break;
            }
            AppendToToken(currentChar);
            NextChar();
        }
        return token;
    }
    AppendToToken(previousChar);
    while (!atEnd && !IsWhitespace(currentChar) && !IsSeparator(currentChar)) {
        AppendToToken(currentChar);
        NextChar();
    }
    return token;
}

void cLexerBase::Accept() {
    std::memcpy(lastAccepted, token, static_cast<size_t>(tokenLength) + 1);
    tokenPending = false;
}

void cLexerBase::SkipWhitespace() {
    while (IsWhitespace(PeekChar()))
        NextChar();
    atEndBeforeToken = atEnd;
}

bool cLexerBase::Expect(const char* word) {
    if (TryExpect(word)) return true;
    SkipWhitespace();
    return false;
}

bool cLexerBase::TryExpect(const char* word) {
    if (StrCmpNoCaseNull(NextToken(), word) != 0) return false;
    Accept();
    return true;
}

bool cLexerBase::PeekIs(const char* word) {
    return StrCmpNoCaseNull(NextToken(), word) == 0;
}

const char* cLexerBase::NextTokenOrLine() {
    NextToken();
    if (!atEndBeforeToken && (tokenLength > 0 || quoted)) {
        Accept();
    } else {
        SkipWhitespace();
    }
    return token;
}

const char* cLexerBase::ReadNonEmpty(bool& ok) {
    NextToken();
    ok = !atEndBeforeToken && tokenLength > 0;
    if (ok) {
        Accept();
    } else {
        SkipWhitespace();
    }
    return token;
}

bool cLexerBase::ParseInt(int32_t& value) {
    NextToken();
    char* end = nullptr;
    long parsed = std::strtol(token, &end, 10);
    if (end == token) return false;
    // Out-of-range numbers saturate rather than wrap.
    if (parsed > INT32_MAX) parsed = INT32_MAX;
    if (parsed < INT32_MIN) parsed = INT32_MIN;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool cLexerBase::ParseFloat(float& value) {
    NextToken();
    char* end = nullptr;
    float parsed = std::strtof(token, &end);
    if (end == token) return false;
    value = parsed;
    return true;
}

int32_t cLexerBase::ReadInt(bool& ok) {
    int32_t value = 0;
    ok = ParseInt(value);
    if (!ok) {
        SkipWhitespace();
        return 0;
    }
    Accept();
    return value;
}

float cLexerBase::ReadFloat(bool& ok) {
    float value = 0.0f;
    ok = ParseFloat(value);
    if (!ok) {
        SkipWhitespace();
        return 0.0f;
    }
    Accept();
    return value;
}

bool cLexerBase::ReadBool(bool& ok) {
    int32_t value = 0;
    ok = ParseInt(value) && (value == 0 || value == 1);
    if (!ok) {
        SkipWhitespace();
        return false;
    }
    Accept();
    return value == 1;
}

bool cLexerBase::IsIntNext() {
    int32_t value = 0;
    return ParseInt(value);
}

bool cLexerBase::IsFloatNext() {
    float value = 0.0f;
    return ParseFloat(value);
}

const char* cLexerBase::PeekNonEmpty(bool& ok) {
    NextToken();
    ok = !atEndBeforeToken && (tokenLength > 0 || quoted);
    return token;
}

int32_t cLexerBase::PeekInt(bool& ok) {
    int32_t value = 0;
    ok = ParseInt(value);
    return value;
}

float cLexerBase::PeekFloat(bool& ok) {
    float value = 0.0f;
    ok = ParseFloat(value);
    return value;
}

bool cLexerBase::PeekBool(bool& ok) {
    int32_t value = 0;
    ok = ParseInt(value) && (value == 0 || value == 1);
    return ok && value == 1;
}
