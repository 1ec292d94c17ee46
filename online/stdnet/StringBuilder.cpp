#include "online/stdnet/StringBuilder.h"

#include "online/stdnet/String.h"
#include "online/stdnet/TextDecoder.h"

#include <cstdio>
#include <cstring>

namespace xqstdnet {

void ZStringBuilder::Append(const ZString& text) { units.Append(text.GetText(), text.GetLength()); }

void ZStringBuilder::AppendChars(const char16_t* data, int32_t count) {
    if (data) units.Append(data, count);
}

void ZStringBuilder::AppendWideText(const char16_t* text) {
    if (!text) return;
    int32_t length = 0;
    while (text[length]) ++length;
    units.Append(text, length);
}

void ZStringBuilder::AppendChar(char16_t unit) { units.Add(unit); }

void ZStringBuilder::AppendAscii(const char* data, int32_t length) {
    if (!data || length <= 0 || !units.Reserve(units.GetCount() + length)) return;
    for (int32_t i = 0; i < length; ++i)
        units.Add(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(data[i]))));
}

void ZStringBuilder::AppendAscii(const char* text) {
    if (text) AppendAscii(text, static_cast<int32_t>(std::strlen(text)));
}

void ZStringBuilder::AppendUtf8(const char* data, int32_t length) {
    if (!data || length <= 0) return;
    ZTextDecoder decoder(ZString("UTF-8"));
    for (int32_t i = 0; i < length; ++i) {
        const int32_t character = decoder.Feed(static_cast<uint8_t>(data[i]));
        if (character >= 0) units.Add(static_cast<char16_t>(character));
    }
}

void ZStringBuilder::AppendUtf8(const char* text) {
    if (text) AppendUtf8(text, static_cast<int32_t>(std::strlen(text)));
}

void ZStringBuilder::AppendInteger(int value) {
    char text[16];
    const int written = std::snprintf(text, sizeof(text), "%d", value);
    AppendAscii(text, written);
}

ZString ZStringBuilder::ToString() const { return ZString(units.GetData(), units.GetCount()); }

} // namespace xqstdnet
