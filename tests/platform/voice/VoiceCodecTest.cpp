// The voice codec: a tone coded into 49-byte frame payloads and decoded again keeps its level and
// pitch (what a listener hears of a voice), payloads come out exactly 49 bytes, and payloads from
// the network that are not the codec's own are concealed without reading past their 49 bytes.
#include "platform/voice/ToneVoiceCapture.h"
#include "platform/voice/VoiceDecoder.h"
#include "platform/voice/VoiceEncoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace platform;

// The level (root mean square) and the pitch (from zero crossings) of a stretch of samples.
struct sToneMeasure {
    double rms = 0.0;
    double frequency = 0.0;
};

sToneMeasure Measure(const std::vector<int16_t>& samples) {
    sToneMeasure m;
    if (samples.size() < 2) return m;
    double sum = 0.0;
    int crossings = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i > 0 && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    m.rms = std::sqrt(sum / static_cast<double>(samples.size()));
    m.frequency = crossings / 2.0 / (static_cast<double>(samples.size()) / kVoiceSampleRate);
    return m;
}

struct sToneCase {
    double frequency;
    double peak;
};

class VoiceCodecTone : public ::testing::TestWithParam<sToneCase> {};

TEST_P(VoiceCodecTone, ATonePassesWithItsLevelAndPitch) {
    const sToneCase tone = GetParam();
    double seconds = 0.0;
    cToneVoiceCapture capture(tone.frequency, tone.peak, [&seconds] { return seconds; });
    cVoiceEncoder encoder;
    cVoiceDecoder decoder;
    ASSERT_TRUE(encoder.IsValid());
    ASSERT_TRUE(decoder.IsValid());
    std::vector<int16_t> in;
    std::vector<int16_t> out;
    // Two seconds of tone; the first fifth second is the codec settling in and is not measured.
    for (int frame = 0; frame < 50; ++frame) {
        seconds = (frame + 1) * 0.04;
        std::array<int16_t, kVoiceFrameSamples> samples{};
        ASSERT_EQ(capture.Read(samples.data(), kVoiceFrameSamples), kVoiceFrameSamples);
        std::array<uint8_t, kVoicePayloadBytes> coded{};
        ASSERT_TRUE(encoder.Encode(samples.data(), coded.data()));
        std::array<int16_t, kVoiceFrameSamples> decoded{};
        ASSERT_TRUE(decoder.Decode(coded.data(), decoded.data()));
        if (frame >= 5) {
            in.insert(in.end(), samples.begin(), samples.end());
            out.insert(out.end(), decoded.begin(), decoded.end());
        }
    }
    // A sine's level is its peak over the square root of two.
    EXPECT_NEAR(Measure(in).rms, tone.peak / std::sqrt(2.0), tone.peak * 0.01);
    const sToneMeasure heard = Measure(out);
    EXPECT_NEAR(heard.rms / Measure(in).rms, 1.0, 0.2);
    EXPECT_NEAR(heard.frequency, tone.frequency, tone.frequency * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Tones, VoiceCodecTone,
                         ::testing::Values(sToneCase{440.0, 8000.0}, sToneCase{220.0, 12000.0},
                                           sToneCase{1000.0, 4000.0}));

TEST(VoiceCodec, TheToneArrivesWithTheClockAndKeepsItsPhaseAcrossReads) {
    double seconds = 0.0;
    cToneVoiceCapture capture(500.0, 10000.0, [&seconds] { return seconds; });
    std::array<int16_t, 100> samples{};
    EXPECT_EQ(capture.Read(samples.data(), 100), 0);
    seconds = 0.001;  // 16 samples at 16 kHz
    EXPECT_EQ(capture.Read(samples.data(), 100), 16);
    seconds = 0.003;  // 48 in all: 32 more, of which 10 asked for now
    EXPECT_EQ(capture.Read(samples.data(), 10), 10);
    // Sample 16 of the tone: 10000 sin(2 pi 500 16 / 16000) = 10000 sin(pi) = 0; sample 20:
    // 10000 sin(2 pi 500 20 / 16000) = 10000 sin(1.25 pi) = -7071.
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(samples[4], -7071);
    EXPECT_EQ(capture.Read(samples.data(), 100), 22);
}

TEST(VoiceCodec, FramesThatAreNotTheCodecsOwnAreConcealed) {
    cVoiceDecoder decoder;
    ASSERT_TRUE(decoder.IsValid());
    // A frame whose first byte says 120 ms of sound (code 3, 48 frames) is not 40 ms.
    std::array<uint8_t, kVoicePayloadBytes> hostile{};
    hostile.fill(0xFF);
    std::array<int16_t, kVoiceFrameSamples> samples{};
    samples.fill(1234);
    EXPECT_FALSE(decoder.Decode(hostile.data(), samples.data()));
    EXPECT_NE(samples[0], 1234);
    // Every first byte: no payload reads past its 49 bytes (the sanitizers watch) or writes past
    // the 640 samples; each either decodes or is concealed.
    for (int toc = 0; toc < 256; ++toc) {
        std::vector<uint8_t> frame(kVoicePayloadBytes, 0x5A);
        frame[0] = static_cast<uint8_t>(toc);
        std::vector<int16_t> out(kVoiceFrameSamples);
        decoder.Decode(frame.data(), out.data());
    }
}

}  // namespace
