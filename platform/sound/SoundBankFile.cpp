#include "platform/sound/SoundBankFile.h"

#include <cstring>

namespace platform {

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kEntrySize = 24;
constexpr uint32_t kMaxSubSounds = 256;

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

bool ReadSoundBankFile(const uint8_t* data, size_t size, std::vector<sSubSound>& subSounds, std::string& errorText) {
    subSounds.clear();
    if (!data || size < kHeaderSize || std::memcmp(data, "VSB1", 4) != 0) {
        errorText = "not a sample bank";
        return false;
    }
    const uint32_t count = ReadU32(data + 4);
    if (count == 0 || count > kMaxSubSounds) {
        errorText = "bad sub-sound count";
        return false;
    }
    if (size < kHeaderSize + count * kEntrySize) {
        errorText = "truncated sub-sound table";
        return false;
    }
    size_t offset = kHeaderSize + count * kEntrySize;
    std::vector<sSubSound> read(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + kHeaderSize + i * kEntrySize;
        sSubSound& sub = read[i];
        sub.rate = ReadU32(entry);
        sub.channels = ReadU32(entry + 4);
        sub.frames = ReadU32(entry + 8);
        sub.loopStart = ReadU32(entry + 12);
        sub.loopEnd = ReadU32(entry + 16);
        sub.loops = (ReadU32(entry + 20) & 1) != 0;
        if (sub.rate < 1000 || sub.rate > 192000 || (sub.channels != 1 && sub.channels != 2) || sub.frames == 0) {
            errorText = "bad sub-sound format";
            return false;
        }
        if (sub.loopStart > sub.loopEnd || sub.loopEnd > sub.frames) {
            errorText = "bad loop points";
            return false;
        }
        const uint64_t bytes = uint64_t{sub.frames} * sub.channels * 2;
        if (bytes > size - offset) {
            errorText = "truncated samples";
            return false;
        }
        sub.samples.resize(static_cast<size_t>(bytes / 2));
        for (size_t s = 0; s < sub.samples.size(); ++s) {
            const uint8_t* p = data + offset + s * 2;
            sub.samples[s] = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
        }
        offset += static_cast<size_t>(bytes);
    }
    subSounds = std::move(read);
    return true;
}

} // namespace platform
