#pragma once
// One Mersenne-Twister stream (MT19937). Seeding fills the state with a multiplicative sequence
// instead of the reference initialisation, so equal seeds give the game's own sequences.
#include <cstdint>

class cRandomGenerator {
public:
    static constexpr int32_t kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    cRandomGenerator() { Seed(kDefaultSeed); }

    // state[0] = seed | 1, state[i] = state[i - 1] * 69069; the next draw regenerates the state.
    void Seed(uint32_t seed);
    // The next tempered 32-bit output.
    uint32_t NextUInt();
    // A normally distributed float by the polar method.
    float Gaussian(float mean, float deviation);

    // Loads a whole state; index is the position of the next word to temper (624: regenerate first).
    void SetState(const uint32_t (&words)[kStateSize], int32_t nextIndex);
    const uint32_t* State() const { return state; }
    int32_t Index() const { return index; }

private:
    void Twist();

    int32_t index = kStateSize;
    uint32_t state[kStateSize];
};

// u * 2^-32 for a 32-bit output u, as a float (outputs from 4,294,967,168 up round to 1.0).
inline float RandomUIntToUnit(uint32_t u) {
    return static_cast<float>(u) * 2.3283064365386963e-10f;
}
