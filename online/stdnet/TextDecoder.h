#pragma once
// Turns a byte stream in a named character set into 16-bit characters one byte at a time, so a
// reader can pull decoded text from a socket without buffering. Bad input never stops decoding.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/String.h"

#include <cstdint>

namespace xqstdnet {

// One 8-bit character set: its name and the character of every byte (undefined bytes give 32).
struct CodePage {
    const char* name;
    uint16_t characters[256];
};
// The 23 character sets in the order they are looked up.
extern const CodePage kCodePages[23];

class ZTextDecoder : public ZMemoryPooledObject {
public:
    class IFeeder {
    public:
        virtual ~IFeeder() = default;
        // The completed character, or -1 while a sequence is open (or a byte was dropped).
        virtual int32_t Feed(uint8_t byte) = 0;
    };
    class Z8BitFeeder;
    class ZUtf8Feeder;
    class ZUtf16BigFeeder;
    class ZUtf16LittleFeeder;

    // The name is lower-cased and compared exactly: "utf-8", "utf-16"/"utf-16be", "utf-16le" or a
    // code page's name. Any other name leaves the decoder without a feeder.
    explicit ZTextDecoder(const ZString& name);
    ~ZTextDecoder() override;
    ZTextDecoder(const ZTextDecoder&) = delete;
    ZTextDecoder& operator=(const ZTextDecoder&) = delete;

    // Without a feeder every byte gives -1.
    int32_t Feed(uint8_t byte);
    int32_t GetChar() const { return last; }
    bool HasFeeder() const { return feeder != nullptr; }

private:
    int32_t last = -1;
    IFeeder* feeder = nullptr;
};

class ZTextDecoder::Z8BitFeeder : public IFeeder, public ZMemoryPooledObject {
public:
    explicit Z8BitFeeder(const CodePage& page) : page(&page) {}
    int32_t Feed(uint8_t byte) override { return page->characters[byte]; }

private:
    const CodePage* page;
};

class ZTextDecoder::ZUtf8Feeder : public IFeeder, public ZMemoryPooledObject {
public:
    int32_t Feed(uint8_t byte) override;

private:
    int32_t state = 0; // continuation bytes still expected: 1, 2, or 3 for the last of two
    int32_t value = 0;
};

class ZTextDecoder::ZUtf16BigFeeder : public IFeeder, public ZMemoryPooledObject {
public:
    int32_t Feed(uint8_t byte) override;

private:
    bool holding = false;
    uint8_t held = 0;
};

class ZTextDecoder::ZUtf16LittleFeeder : public IFeeder, public ZMemoryPooledObject {
public:
    int32_t Feed(uint8_t byte) override;

private:
    bool holding = false;
    uint8_t held = 0;
};

} // namespace xqstdnet
