#pragma once
// A fixed number of bits read round a circle: the first set bit from a position on, wrapping past
// the last bit to the first, found a word at a time. The size pools use it to skip the size classes
// that a push passes over without touching their blocks.
#include <bit>
#include <cstdint>
#include <memory>

class cCyclicBitSet {
public:
    explicit cCyclicBitSet(int32_t count)
        : count(count), words(new uint64_t[static_cast<size_t>(WordCount(count))]()) {}

    void Set(int32_t i, bool on) {
        const uint64_t bit = uint64_t{1} << (i & 63);
        if (on)
            words[i >> 6] |= bit;
        else
            words[i >> 6] &= ~bit;
    }
    bool Test(int32_t i) const { return (words[i >> 6] >> (i & 63)) & 1u; }

    // The first set bit at from or after it, wrapping round; -1 when no bit is set.
    int32_t FindFrom(int32_t from) const {
        const int32_t found = FindIn(from, count);
        return found >= 0 ? found : FindIn(0, from);
    }

    // Calls visit(i) for every set bit i after from up to and including to, in circular order
    // (from itself is not visited; from == to visits nothing).
    template <class Visit> void ForEachAfter(int32_t from, int32_t to, Visit&& visit) const {
        if (from == to) return;
        if (from < to) {
            VisitIn(from + 1, to + 1, visit);
            return;
        }
        VisitIn(from + 1, count, visit);
        VisitIn(0, to + 1, visit);
    }

private:
    static int32_t WordCount(int32_t bits) { return (bits + 63) / 64; }

    // The first set bit in [begin, end), or -1.
    int32_t FindIn(int32_t begin, int32_t end) const {
        for (int32_t w = begin >> 6; w < WordCount(end); ++w) {
            uint64_t word = words[w];
            if (w == begin >> 6) word &= ~uint64_t{0} << (begin & 63);
            if (!word) continue;
            const int32_t i = (w << 6) + std::countr_zero(word);
            return i < end ? i : -1;
        }
        return -1;
    }

    template <class Visit> void VisitIn(int32_t begin, int32_t end, Visit& visit) const {
        for (int32_t i = FindIn(begin, end); i >= 0; i = FindIn(i + 1, end))
            visit(i);
    }

    int32_t count;
    std::unique_ptr<uint64_t[]> words;
};
