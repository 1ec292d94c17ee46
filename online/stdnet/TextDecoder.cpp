#include "online/stdnet/TextDecoder.h"

namespace xqstdnet {

ZTextDecoder::ZTextDecoder(const ZString& name) {
    const ZString lower = name.ToLower();
    if (lower.Equals("utf-8")) {
        feeder = new ZUtf8Feeder();
    } else if (lower.Equals("utf-16") || lower.Equals("utf-16be")) {
        feeder = new ZUtf16BigFeeder();
    } else if (lower.Equals("utf-16le")) {
        feeder = new ZUtf16LittleFeeder();
    } else {
        for (const CodePage& page : kCodePages) {
            if (!lower.Equals(page.name)) continue;
            feeder = new Z8BitFeeder(page);
            break;
        }
    }
}

ZTextDecoder::~ZTextDecoder() {
    // The virtual destructor picks the feeder's own delete, which returns it to the library allocator.
    delete feeder;
}

int32_t ZTextDecoder::Feed(uint8_t byte) {
    last = feeder ? feeder->Feed(byte) : -1;
    return last;
}

int32_t ZTextDecoder::ZUtf8Feeder::Feed(uint8_t byte) {
    switch (state) {
    case 0:
        if (byte < 0x80) return byte;
        if ((byte & 0xE0) == 0xC0) {
            value = (byte & 0x1F) << 6;
            state = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            value = (byte & 0x0F) << 12;
            state = 2;
        }
        // A stray continuation byte or a lead byte of four and more is dropped.
        return -1;
    case 2:
        value |= (byte & 0x3F) << 6;
        state = 3;
        return -1;
    default:
        value |= byte & 0x3F;
        state = 0;
        return value;
    }
}

int32_t ZTextDecoder::ZUtf16BigFeeder::Feed(uint8_t byte) {
    if (!holding) {
        held = byte;
        holding = true;
        return -1;
    }
    holding = false;
    return (held << 8) | byte;
}

int32_t ZTextDecoder::ZUtf16LittleFeeder::Feed(uint8_t byte) {
    if (!holding) {
        held = byte;
        holding = true;
        return -1;
    }
    holding = false;
    return (byte << 8) | held;
}

} // namespace xqstdnet
