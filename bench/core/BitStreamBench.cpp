// One full multiplayer packet (a 1,124-byte buffer, 8,992 bits less the 32 kept in reserve) of
// mixed integer fields written and read back: the bit streams against a plain packer that
// gathers bits in a 64-bit word and stores whole words, with the same field widths. A second pair
// writes and reads quantised floats (a signed 16-bit field over a range), the other common field.
// The packet goes twice: with the widths taken from a table at run time, and with each width
// written at its call as message code does.
#include "core/BitReader.h"
#include "core/BitWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kCapacity = 1124;
constexpr int32_t kWidths[] = {8, 16, 1, 13, 32, 10, 5, 3};
constexpr int32_t kRoundBits = 88;
constexpr int32_t kRounds = (kCapacity * 8 - 32) / kRoundBits;
constexpr int32_t kPacketBytes = (kRounds * kRoundBits + 7) / 8;
constexpr int32_t kFloats = (kCapacity * 8 - 32) / 16;

std::vector<uint32_t> FieldValues() {
    std::vector<uint32_t> values;
    uint32_t seed = 12345;
    for (int32_t r = 0; r < kRounds; ++r)
        for (int32_t w : kWidths) {
            seed = seed * 1664525u + 1013904223u;
            values.push_back(w == 32 ? seed : seed & ((1u << w) - 1));
        }
    return values;
}

// The baseline: bits gather in a 64-bit word that is stored whole when full.
struct cWordPacker {
    uint8_t* out;
    uint64_t word = 0;
    int32_t bits = 0;
    int32_t bytes = 0;

    void Put(uint32_t value, int32_t n) {
        word |= uint64_t{value} << bits;
        bits += n;
        if (bits >= 64) {
            std::memcpy(out + bytes, &word, 8);
            bytes += 8;
            bits -= 64;
            word = bits ? uint64_t{value} >> (n - bits) : 0;
        }
    }
    void Flush() {
        std::memcpy(out + bytes, &word, 8);
        bytes += (bits + 7) / 8;
    }
};

struct cWordUnpacker {
    const uint8_t* in;
    uint64_t word = 0;
    int32_t bits = 0;
    int32_t bytes = 0;

    uint32_t Take(int32_t n) {
        if (bits < n) {
            uint64_t next;
            std::memcpy(&next, in + bytes, 8);
            bytes += 8;
            const uint64_t value = word | (bits < 64 ? next << bits : 0);
            const int32_t used = n - bits;
            word = used < 64 ? next >> used : 0;
            bits = 64 - used;
            return static_cast<uint32_t>(value & (n == 32 ? 0xFFFFFFFFull : (1ull << n) - 1));
        }
        const uint32_t value = static_cast<uint32_t>(word & (n == 32 ? 0xFFFFFFFFull : (1ull << n) - 1));
        word >>= n;
        bits -= n;
        return value;
    }
};

void WriteBitWriter(benchmark::State& state) {
    const std::vector<uint32_t> values = FieldValues();
    std::vector<uint8_t> buffer(kCapacity);
    cBitWriter writer(buffer.data(), kCapacity);
    for (auto _ : state) {
        writer.Reset();
        size_t i = 0;
        for (int32_t r = 0; r < kRounds; ++r)
            for (int32_t w : kWidths)
                writer.WriteUInt32(values[i++], w);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

void WriteWordPacker(benchmark::State& state) {
    const std::vector<uint32_t> values = FieldValues();
    std::vector<uint8_t> buffer(kCapacity + 8);
    for (auto _ : state) {
        cWordPacker packer{buffer.data()};
        size_t i = 0;
        for (int32_t r = 0; r < kRounds; ++r)
            for (int32_t w : kWidths)
                packer.Put(values[i++], w);
        packer.Flush();
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

std::vector<uint8_t> WrittenPacket() {
    const std::vector<uint32_t> values = FieldValues();
    std::vector<uint8_t> buffer(kCapacity + 8);
    cBitWriter writer(buffer.data(), kCapacity);
    size_t i = 0;
    for (int32_t r = 0; r < kRounds; ++r)
        for (int32_t w : kWidths)
            writer.WriteUInt32(values[i++], w);
    return buffer;
}

void ReadBitReader(benchmark::State& state) {
    const std::vector<uint8_t> buffer = WrittenPacket();
    for (auto _ : state) {
        cBitReader reader(buffer.data(), kPacketBytes);
        uint32_t sum = 0;
        for (int32_t r = 0; r < kRounds; ++r)
            for (int32_t w : kWidths) {
                uint32_t v;
                reader.ReadUInt32(v, w);
                sum += v;
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

void ReadWordUnpacker(benchmark::State& state) {
    const std::vector<uint8_t> buffer = WrittenPacket();
    for (auto _ : state) {
        cWordUnpacker unpacker{buffer.data()};
        uint32_t sum = 0;
        for (int32_t r = 0; r < kRounds; ++r)
            for (int32_t w : kWidths)
                sum += unpacker.Take(w);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

// The same packet as message code writes and reads it: each field with its width spelled out at
// the call, so that the compiler sees the widths.
template <class Put> void PutRound(const uint32_t* v, Put put) {
    put(v[0], 8);
    put(v[1], 16);
    put(v[2], 1);
    put(v[3], 13);
    put(v[4], 32);
    put(v[5], 10);
    put(v[6], 5);
    put(v[7], 3);
}

template <class Take> uint32_t TakeRound(Take take) {
    uint32_t sum = take(8);
    sum += take(16);
    sum += take(1);
    sum += take(13);
    sum += take(32);
    sum += take(10);
    sum += take(5);
    sum += take(3);
    return sum;
}

void WriteBitWriterFixedWidths(benchmark::State& state) {
    const std::vector<uint32_t> values = FieldValues();
    std::vector<uint8_t> buffer(kCapacity);
    cBitWriter writer(buffer.data(), kCapacity);
    for (auto _ : state) {
        writer.Reset();
        for (int32_t r = 0; r < kRounds; ++r)
            PutRound(&values[r * 8], [&](uint32_t v, int32_t n) { writer.WriteUInt32(v, n); });
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

void WriteWordPackerFixedWidths(benchmark::State& state) {
    const std::vector<uint32_t> values = FieldValues();
    std::vector<uint8_t> buffer(kCapacity + 8);
    for (auto _ : state) {
        cWordPacker packer{buffer.data()};
        for (int32_t r = 0; r < kRounds; ++r)
            PutRound(&values[r * 8], [&](uint32_t v, int32_t n) { packer.Put(v, n); });
        packer.Flush();
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

void ReadBitReaderFixedWidths(benchmark::State& state) {
    const std::vector<uint8_t> buffer = WrittenPacket();
    for (auto _ : state) {
        cBitReader reader(buffer.data(), kPacketBytes);
        uint32_t sum = 0;
        for (int32_t r = 0; r < kRounds; ++r)
            sum += TakeRound([&](int32_t n) {
                uint32_t v;
                reader.ReadUInt32(v, n);
                return v;
            });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

void ReadWordUnpackerFixedWidths(benchmark::State& state) {
    const std::vector<uint8_t> buffer = WrittenPacket();
    for (auto _ : state) {
        cWordUnpacker unpacker{buffer.data()};
        uint32_t sum = 0;
        for (int32_t r = 0; r < kRounds; ++r)
            sum += TakeRound([&](int32_t n) { return unpacker.Take(n); });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}

void QuantisedFloatsRoundTrip(benchmark::State& state) {
    std::vector<float> values(kFloats);
    for (int32_t i = 0; i < kFloats; ++i)
        values[i] = static_cast<float>((i * 7919) % 2000 - 1000) * 0.37f;
    std::vector<float> back(kFloats);
    std::vector<uint8_t> buffer(kCapacity);
    cBitWriter writer(buffer.data(), kCapacity);
    for (auto _ : state) {
        writer.Reset();
        writer.WriteFloatArray(values.data(), kFloats, false, true, 400.0f, 16);
        cBitReader reader(buffer.data(), writer.GetBytesUsed());
        reader.ReadFloatArray(back.data(), kFloats, false, true, 400.0f, 16);
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFloats * 2 * 2);
}

} // namespace

BENCHMARK(WriteBitWriter)->Name("PacketWrite/cBitWriter");
BENCHMARK(WriteWordPacker)->Name("PacketWrite/WordPacker");
BENCHMARK(ReadBitReader)->Name("PacketRead/cBitReader");
BENCHMARK(ReadWordUnpacker)->Name("PacketRead/WordUnpacker");
BENCHMARK(WriteBitWriterFixedWidths)->Name("PacketWriteFixedWidths/cBitWriter");
BENCHMARK(WriteWordPackerFixedWidths)->Name("PacketWriteFixedWidths/WordPacker");
BENCHMARK(ReadBitReaderFixedWidths)->Name("PacketReadFixedWidths/cBitReader");
BENCHMARK(ReadWordUnpackerFixedWidths)->Name("PacketReadFixedWidths/WordUnpacker");
BENCHMARK(QuantisedFloatsRoundTrip)->Name("PacketFloats16/cBitWriterAndReader");
