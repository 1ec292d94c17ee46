#pragma once
// A list of (state, value) pairs as a shader definition names them: render states of a
// definition, sampler or texture-stage states of one sampler. A state is held at most once; adding
// it again keeps the first value, so the first source to name a state decides it.
#include <cstddef>
#include <cstdint>
#include <vector>

class cStateList {
public:
    struct sState {
        uint32_t state = 0;
        uint32_t value = 0;
        bool operator==(const sState&) const = default;
    };

    // The index of the pair of that state: the existing one (its value unchanged) or a new last one.
    int32_t Add(uint32_t state, uint32_t value);
    // The index of the pair of that state, -1 when there is none.
    int32_t Find(uint32_t state) const;
    void Clear() { items.clear(); }

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    const sState& operator[](int32_t i) const { return items[static_cast<size_t>(i)]; }
    const std::vector<sState>& Items() const { return items; }
    std::vector<sState>::const_iterator begin() const { return items.begin(); }
    std::vector<sState>::const_iterator end() const { return items.end(); }
    bool operator==(const cStateList&) const = default;

private:
    std::vector<sState> items;
};
