#include "online/stdnet/Hash.h"

namespace xqstdnet {

uint32_t HashText(const char* text) {
    uint32_t h = HashSeed();
    if (!text) return h;
    for (; *text; ++text) h = HashCombine(h, static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text))));
    return HashFinish(h);
}

uint32_t HashWideText(const char16_t* text) {
    uint32_t h = HashSeed();
    if (!text) return h;
    for (; *text; ++text) h = HashCombine(h, *text);
    return HashFinish(h);
}

uint32_t HashWideText(const char16_t* units, int32_t count) {
    uint32_t h = HashSeed();
    for (int32_t i = 0; units && i < count; ++i) h = HashCombine(h, units[i]);
    return HashFinish(h);
}

} // namespace xqstdnet
