#include "online/stdnet/Utf8Buffer.h"

#include "online/stdnet/String.h"

#include <cstdio>

namespace xqstdnet {

void ZUtf8Buffer::AppendBytes(const char* data, int32_t length) {
    if (data) bytes.Append(data, length);
}

void ZUtf8Buffer::AppendBuffer(const ZUtf8Buffer& other) { AppendBytes(other.GetData(), other.GetLength()); }

void ZUtf8Buffer::AppendChar(char16_t code) {
    char encoded[3];
    int32_t n;
    if (code < 0x80) {
        encoded[0] = static_cast<char>(code);
        n = 1;
    } else if (code < 0x800) {
        encoded[0] = static_cast<char>(0xC0 | ((code >> 6) & 0x1F));
        encoded[1] = static_cast<char>(0x80 | (code & 0x3F));
        n = 2;
    } else {
        encoded[0] = static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
        encoded[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        encoded[2] = static_cast<char>(0x80 | (code & 0x3F));
        n = 3;
    }
    bytes.Append(encoded, n);
}

void ZUtf8Buffer::AppendText(const char* text) {
    if (!text) return;
    for (; *text; ++text) AppendChar(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(*text))));
}

void ZUtf8Buffer::AppendWideText(const char16_t* text) {
    if (!text) return;
    for (; *text; ++text) AppendChar(*text);
}

void ZUtf8Buffer::AppendString(const ZString& text) {
    for (int32_t i = 0; i < text.GetLength(); ++i) AppendChar(text.GetText()[i]);
}

void ZUtf8Buffer::AppendInteger(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    AppendText(text);
}

} // namespace xqstdnet
