#include "online/stdnet/XmlEscape.h"

#include "online/stdnet/StringBuilder.h"
#include "online/stdnet/WideLength.h"

namespace xqstdnet {

namespace {

using wide_text::WideLength;

// Whether the characters at data[at..count) begin with the ASCII name.
bool Follows(const char16_t* data, int32_t at, int32_t count, const char* name) {
    for (int32_t i = 0; name[i]; ++i)
        if (at + i >= count || data[at + i] != static_cast<char16_t>(name[i])) return false;
    return true;
}

uint32_t DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 0;
}

} // namespace

ZString XmlEscape(char16_t character) {
    switch (character) {
    case u'"': return ZString("&quot;");
    case u'&': return ZString("&amp;");
    case u'\'': return ZString("&apos;");
    case u'<': return ZString("&lt;");
    case u'>': return ZString("&gt;");
    default: break;
    }
    if (character < 32) return ZString("&#").Concat(static_cast<int>(character)).Concat(";");
    return ZString("");
}

ZString XmlEscapeText(const char16_t* data, int32_t count) {
    ZStringBuilder builder(count > 0 ? count : 0);
    for (int32_t i = 0; data && i < count; ++i) {
        const ZString entity = XmlEscape(data[i]);
        if (entity.HasText()) builder.Append(entity);
        else builder.AppendChar(data[i]);
    }
    return builder.ToString();
}

ZString XmlEscapeText(const char16_t* text) { return XmlEscapeText(text, WideLength(text)); }
ZString XmlEscapeText(const ZString& text) { return XmlEscapeText(text.GetText(), text.GetLength()); }

ZString XmlUnescape(const char16_t* data, int32_t count) {
    if (!data || count <= 0) return ZString("");
    ZStringBuilder builder(count);
    int32_t i = 0;
    while (i < count) {
        if (data[i] != u'&') {
            builder.AppendChar(data[i++]);
            continue;
        }
        if (Follows(data, i + 1, count, "apos;")) {
            builder.AppendChar(u'\'');
            i += 6;
        } else if (Follows(data, i + 1, count, "quot;")) {
            builder.AppendChar(u'"');
            i += 6;
        } else if (Follows(data, i + 1, count, "lt;")) {
            builder.AppendChar(u'<');
            i += 4;
        } else if (Follows(data, i + 1, count, "gt;")) {
            builder.AppendChar(u'>');
            i += 4;
        } else if (Follows(data, i + 1, count, "amp;")) {
            builder.AppendChar(u'&');
            i += 5;
        } else if (Follows(data, i + 1, count, "#")) {
            const bool hex = i + 2 < count && data[i + 2] == u'x';
            const uint32_t base = hex ? 16 : 10;
            i += hex ? 3 : 2;
            // Unsigned arithmetic: a long reference wraps instead of overflowing.
            uint32_t number = 0;
            for (; i < count && data[i] != u';'; ++i) number = number * base + DigitValue(data[i]);
            builder.AppendChar(static_cast<char16_t>(number));
            if (i < count) ++i;
        } else {
            ++i;
        }
    }
    return builder.ToString();
}

ZString XmlUnescape(const char16_t* text) { return XmlUnescape(text, WideLength(text)); }
ZString XmlUnescape(const ZString& text) { return XmlUnescape(text.GetText(), text.GetLength()); }

} // namespace xqstdnet
