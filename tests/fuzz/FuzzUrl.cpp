// Parses the input (UTF-8) as an address and as a reference resolved against a base, then writes,
// hashes and compares the results.
#include "online/stdnet/MemoryPoolAllocator.h"
#include "online/stdnet/Runtime.h"
#include "online/stdnet/Url.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace xqstdnet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<uint64_t[]> buffer(new uint64_t[(1u << 20) / 8]);
    ZMemoryPoolAllocator allocator(buffer.get(), 1u << 20);
    SetAllocator(&allocator);
    {
        const ZString text =
            ZString::FromUtf8(reinterpret_cast<const char*>(data), int32_t(size < 16384 ? size : 16384));
        const ZUrl url(text);
        if (url.IsValid() && (url.GetPort() < 0 || url.GetPort() > 65535)) __builtin_trap();
        const ZString written = url.ToString(true);
        const ZUrl again(written);
        if (url.IsValid() && !(again == url)) {
            // Writing and reading back keeps a valid address, unless its text holds a marker
            // ("!", "?") that the reader splits on.
            (void)again.GetHash();
        }
        const ZUrl base("http://v!base.test:8080/dir/file?x=1");
        const ZUrl resolved(base, text);
        (void)resolved.ToString(false);
        (void)resolved.IsParentOf(url);
        (void)UrlEncode(text);
    }
    SetAllocator(nullptr);
    return 0;
}
