// Feeds the input to the support library's text readers: each character-set decoder, the XML
// unescaper, the HTTP date parsers, and the string's split and number reading.
#include "online/stdnet/DateTime.h"
#include "online/stdnet/MemoryPoolAllocator.h"
#include "online/stdnet/Runtime.h"
#include "online/stdnet/StringBuilder.h"
#include "online/stdnet/TextDecoder.h"
#include "online/stdnet/XmlEscape.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace xqstdnet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh pool per input: what one input leaves allocated cannot hide another's faults.
    static std::unique_ptr<uint64_t[]> buffer(new uint64_t[(1u << 20) / 8]);
    ZMemoryPoolAllocator allocator(buffer.get(), 1u << 20);
    SetAllocator(&allocator);
    {
        const char* names[] = {"utf-8", "utf-16", "utf-16le", "windows-1252", "iso-8859-6"};
        for (const char* name : names) {
            ZTextDecoder decoder{ZString(name)};
            for (size_t i = 0; i < size; ++i) {
                const int32_t c = decoder.Feed(data[i]);
                if (c < -1 || c > 0xFFFF) __builtin_trap();
            }
        }
        const ZString text = ZString::FromUtf8(reinterpret_cast<const char*>(data), static_cast<int32_t>(size < 65536 ? size : 65536));
        const ZString plain = XmlUnescape(text);
        if (plain.GetLength() > text.GetLength()) __builtin_trap();
        const ZDateTime date(text);
        (void)date.Format();
        TList<ZString> items;
        text.Split(items, u',');
        for (int32_t i = 0; i < items.GetCount(); ++i) (void)items[i].ToInt64();
        (void)XmlEscapeText(text);
        (void)text.Trim().ToLower();
    }
    SetAllocator(nullptr);
    return 0;
}
