#pragma once
// Sample banks for the sound tests, in the layout of platform/sound/SoundBankFile.h: a sine tone
// or silence as one mono sub-sound.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct sTestSubSound {
    uint32_t rate = 22050;
    uint32_t channels = 1;
    std::vector<int16_t> samples;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    bool loops = false;
};

inline std::string SoundBankBytes(const std::vector<sTestSubSound>& subSounds) {
    std::string out = "VSB1";
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    u32(static_cast<uint32_t>(subSounds.size()));
    for (const sTestSubSound& s : subSounds) {
        u32(s.rate);
        u32(s.channels);
        u32(static_cast<uint32_t>(s.samples.size() / s.channels));
        u32(s.loopStart);
        u32(s.loopEnd);
        u32(s.loops ? 1 : 0);
    }
    for (const sTestSubSound& s : subSounds) {
        for (int16_t v : s.samples) {
            out += static_cast<char>(static_cast<uint16_t>(v) & 0xff);
            out += static_cast<char>(static_cast<uint16_t>(v) >> 8);
        }
    }
    return out;
}

// A mono sine of amplitude (fraction of full scale) lasting seconds.
inline sTestSubSound SineSubSound(double frequency, double amplitude, double seconds, uint32_t rate = 22050) {
    sTestSubSound sub;
    sub.rate = rate;
    const auto n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i)
        sub.samples.push_back(
            static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate))));
    return sub;
}

inline std::string SineBank(double frequency, double amplitude, double seconds, bool loops) {
    sTestSubSound sub = SineSubSound(frequency, amplitude, seconds);
    sub.loops = loops;
    return SoundBankBytes({sub});
}
