#pragma once
// The sample bank file (".fsb"): our own layout, written by tools/make-sound-banks.py and read here.
// All numbers are little-endian.
//
//   offset 0   4 bytes  "VSB1"
//          4   u32      number of sub-sounds, 1 to 256
//          8   per sub-sound, 24 bytes: u32 rate (1000 to 192000 Hz), u32 channels (1 or 2),
//              u32 frames, u32 loop start, u32 loop end (frames, start < end <= frames, or both 0
//              for the whole sound), u32 flags (bit 0: the sound loops by default)
//   then       the sub-sounds' samples one after the other: frames x channels signed 16-bit
//              values, channels interleaved
//
// The reader checks every count, offset and length against the file before it copies anything, so
// a damaged file yields an error text and no sound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct sSubSound {
    uint32_t rate = 0;
    uint32_t channels = 0;
    uint32_t frames = 0;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    bool loops = false;
    // frames x channels values, interleaved.
    std::vector<int16_t> samples;
};

// Reads a bank from memory. False with a reason in errorText when the data is not a valid bank.
bool ReadSoundBankFile(const uint8_t* data, size_t size, std::vector<sSubSound>& subSounds, std::string& errorText);

} // namespace platform
