#pragma once
// Marks on speed fractions from -2 to 2 in steps of 1/16 (65 cells): the torpedo evasion marks the
// fractions that would put the ship into a torpedo's path, and the thrust control picks the speed
// nearest the wanted one that carries the fewest marks. Counts are 8-bit and wrap past 255.
#include <array>
#include <cstddef>
#include <cstdint>

class SpeedVotes {
public:
    static constexpr int32_t kCells = 65;

    SpeedVotes() { Clear(); }

    // Every count 0, the table empty.
    void Clear();
    // Adds the weight to every cell from low's to high's (cells trunc((x + 2) 16), clamped).
    void AddVotes(float low, float high, uint8_t weight);
    void Forbid(float low, float high) { AddVotes(low, high, 1); }
    // Moves value to the least-marked fraction near it within [low, high]. A value whose own cell
    // is free stays as it is; NaN anywhere leaves it untouched.
    void ChooseNear(float& value, float low, float high) const;

    bool IsEmpty() const { return empty; }
    uint8_t GetCount(int32_t cell) const { return counts[static_cast<size_t>(cell)]; }

private:
    std::array<uint8_t, kCells> counts{};
    bool empty = true;
};
