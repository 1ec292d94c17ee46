#pragma once
// The XML entity functions with which the telemetry records are written and read.
#include "online/stdnet/String.h"

#include <cstdint>

namespace xqstdnet {

// The entity of one character, or the empty string when it needs none.
ZString XmlEscape(char16_t character);
ZString XmlEscapeText(const char16_t* data, int32_t count);
ZString XmlEscapeText(const char16_t* text);
ZString XmlEscapeText(const ZString& text);
ZString XmlUnescape(const char16_t* data, int32_t count);
ZString XmlUnescape(const char16_t* text);
ZString XmlUnescape(const ZString& text);

} // namespace xqstdnet
