// 1 MiB of mixed text decoded a byte at a time through the library's decoder into a string builder,
// beside glibc's iconv converting the same bytes to UTF-16LE in one call (the baseline).
#include "online/stdnet/MemoryPoolAllocator.h"
#include "online/stdnet/Runtime.h"
#include "online/stdnet/StringBuilder.h"
#include "online/stdnet/TextDecoder.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace xqstdnet;

namespace {

constexpr size_t kTextBytes = 1u << 20;

// Mostly ASCII words with accented letters and symbols mixed in, in the given encoding.
std::string MixedText(bool utf8) {
    std::mt19937 random(3);
    std::string text;
    const char* accentedUtf8[] = {"\xC3\xA9", "\xC3\xBC", "\xE2\x82\xAC", "\xC3\x9F"};
    const char* accented1252[] = {"\xE9", "\xFC", "\x80", "\xDF"};
    while (text.size() < kTextBytes - 4) {
        const unsigned pick = random() % 10;
        if (pick < 8) text += static_cast<char>('a' + random() % 26);
        else if (pick == 8) text += ' ';
        else text += (utf8 ? accentedUtf8 : accented1252)[random() % 4];
    }
    return text;
}

// The library decoder needs its allocator; the builder's 2 MiB of units take a bigger pool.
struct LibraryHeap {
    LibraryHeap() : buffer(new uint64_t[kPool / 8]), allocator(buffer.get(), kPool) { SetAllocator(&allocator); }
    ~LibraryHeap() { SetAllocator(nullptr); }
    static constexpr uint32_t kPool = 16u << 20;
    std::unique_ptr<uint64_t[]> buffer;
    ZMemoryPoolAllocator allocator;
};

void DecodeWithLibrary(benchmark::State& state, const char* charset, bool utf8) {
    const std::string text = MixedText(utf8);
    LibraryHeap heap;
    for (auto _ : state) {
        ZTextDecoder decoder{ZString(charset)};
        ZStringBuilder builder(static_cast<int32_t>(text.size()));
        for (char byte : text) {
            const int32_t c = decoder.Feed(static_cast<uint8_t>(byte));
            if (c >= 0) builder.AppendChar(static_cast<char16_t>(c));
        }
        benchmark::DoNotOptimize(builder.GetLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void DecodeWithIconv(benchmark::State& state, const char* charset, bool utf8) {
    std::string text = MixedText(utf8);
    std::vector<char> out(text.size() * 2 + 16);
    for (auto _ : state) {
        iconv_t converter = iconv_open("UTF-16LE", charset);
        char* in = text.data();
        size_t inLeft = text.size();
        char* target = out.data();
        size_t outLeft = out.size();
        iconv(converter, &in, &inLeft, &target, &outLeft);
        iconv_close(converter);
        benchmark::DoNotOptimize(outLeft);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void TextDecoderUtf8(benchmark::State& state) { DecodeWithLibrary(state, "UTF-8", true); }
void TextDecoderUtf8_IconvBaseline(benchmark::State& state) { DecodeWithIconv(state, "UTF-8", true); }
void TextDecoderWindows1252(benchmark::State& state) { DecodeWithLibrary(state, "windows-1252", false); }
void TextDecoderWindows1252_IconvBaseline(benchmark::State& state) { DecodeWithIconv(state, "WINDOWS-1252", false); }

} // namespace

BENCHMARK(TextDecoderUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(TextDecoderUtf8_IconvBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(TextDecoderWindows1252)->Unit(benchmark::kMillisecond);
BENCHMARK(TextDecoderWindows1252_IconvBaseline)->Unit(benchmark::kMillisecond);
