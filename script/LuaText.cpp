#include "script/LuaText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

void AppendLuaQuoted(std::string& out, const char* text, size_t length) {
    out.push_back('"');
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 32 || c == 127) {
            // Always three digits: a digit that follows must not join the escape.
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\%03u", static_cast<unsigned>(c));
            out.append(escape, 4);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

void AppendLuaQuoted(std::string& out, const char* text) {
    AppendLuaQuoted(out, text ? text : "", text ? std::strlen(text) : 0);
}

void AppendLuaFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "0/0";
    } else if (std::isinf(value)) {
        out += value > 0 ? "1/0" : "-1/0";
    } else {
        char text[64];
        const int n = std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
        out.append(text, static_cast<size_t>(n));
    }
}

void AppendLuaInt(std::string& out, int32_t value) {
    char text[16];
    const int n = std::snprintf(text, sizeof(text), "%d", value);
    out.append(text, static_cast<size_t>(n));
}

float NarrowToFloat(double value) {
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

bool IsIntegralFloat(float value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

void AppendLuaNumber(std::string& out, double value) {
    const float f = NarrowToFloat(value);
    if (!IsIntegralFloat(f)) {
        AppendLuaFloat(out, f);
    } else if (f >= -2147483648.0f && f < 2147483648.0f) {
        AppendLuaInt(out, static_cast<int32_t>(f));
    } else {
        char text[64];
        const int n = std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(f));
        out.append(text, static_cast<size_t>(n));
    }
}

bool IsLuaName(const char* text) {
    static const char* const kReserved[] = {"and", "break",    "do",     "else", "elseif", "end",   "false",
                                            "for", "function", "if",     "in",   "local",  "nil",   "not",
                                            "or",  "repeat",   "return", "then", "true",   "until", "while"};
    if (!text || !*text) return false;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!isLetter(text[0])) return false;
    for (const char* p = text + 1; *p; ++p)
        if (!isLetter(*p) && !(*p >= '0' && *p <= '9')) return false;
    for (const char* word : kReserved)
        if (std::strcmp(word, text) == 0) return false;
    return true;
}
