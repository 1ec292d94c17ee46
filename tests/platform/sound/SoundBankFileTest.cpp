#include "platform/sound/SoundBankFile.h"

#include "support/SoundBankBytes.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::string Patched(std::string bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

TEST(SoundBankFile, ReadsSubSoundsWithTheirFormatAndLoopPoints) {
    sTestSubSound stereo;
    stereo.rate = 44100;
    stereo.channels = 2;
    stereo.samples = {1, -1, 2, -2, 3, -3, 32767, -32768};
    stereo.loopStart = 1;
    stereo.loopEnd = 3;
    stereo.loops = true;
    const std::string bytes = SoundBankBytes({SineSubSound(440, 0.5, 0.01), stereo});
    std::vector<sSubSound> subs;
    std::string error;
    ASSERT_TRUE(ReadSoundBankFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), subs, error)) << error;
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].frames, 220u);
    EXPECT_EQ(subs[1].rate, 44100u);
    EXPECT_EQ(subs[1].frames, 4u);
    EXPECT_EQ(subs[1].loopStart, 1u);
    EXPECT_EQ(subs[1].loopEnd, 3u);
    EXPECT_TRUE(subs[1].loops);
    EXPECT_EQ(subs[1].samples, stereo.samples);
}

TEST(SoundBankFile, DamagedBanksFailWithAReason) {
    const std::string good = SoundBankBytes({SineSubSound(440, 0.5, 0.01)});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong magic", "VSB2" + good.substr(4)},
        {"no sub-sounds", Patched(good, 4, 0)},
        {"count beyond the table", Patched(good, 4, 0xFFFFFFFF)},
        {"rate 0", Patched(good, 8, 0)},
        {"three channels", Patched(good, 12, 3)},
        {"no frames", Patched(good, 16, 0)},
        {"frames beyond the data", Patched(good, 16, 0x7FFFFFFF)},
        {"loop end beyond the sound", Patched(good, 24, 100000)},
        {"loop start after its end", Patched(Patched(good, 20, 50), 24, 10)},
        {"truncated samples", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases) {
        std::vector<sSubSound> subs;
        std::string error;
        EXPECT_FALSE(ReadSoundBankFile(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), subs, error))
            << c.what;
        EXPECT_TRUE(subs.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
