// The voice engine with devices: the local talker's tone goes out as whole numbered 50-byte frames while
// push-to-talk is held and not otherwise, and another engine that receives the packets one by
// one, as the session delivers them, plays the tone back at its pitch for an unmuted talker and
// not at all for a muted one.
#include "online/VoiceEngine.h"
#include "online/VoiceMeterPlayback.h"
#include "platform/voice/ToneVoiceCapture.h"
#include "platform/voice/VoicePlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Keeps what a talker's playback was given.
class RecordedPlayback final : public platform::cVoicePlayback {
public:
    explicit RecordedPlayback(std::vector<int16_t>* sink) : sink(sink) {}
    void Queue(const int16_t* samples, int32_t count) override { sink->insert(sink->end(), samples, samples + count); }
    void SetVolume(float) override {}

private:
    std::vector<int16_t>* sink;
};

class VoiceEngineDevices : public ::testing::Test {
protected:
    static constexpr uint64_t kTalker = 77;

    void SetUp() override {
        auto clock = [this] { return seconds; };
        sender.AttachDevices(std::make_unique<platform::cToneVoiceCapture>(440.0, 8000.0, clock), nullptr, clock);
        ASSERT_EQ(sender.RegisterLocalTalker(0), cVoiceEngine::kSuccess);
        receiver.AttachDevices(nullptr, [this](uint64_t) { return std::make_unique<RecordedPlayback>(&heard); }, clock);
        ASSERT_EQ(receiver.RegisterRemoteTalker(kTalker), cVoiceEngine::kSuccess);
        ASSERT_EQ(receiver.SetPlaybackPriority(kTalker, 0, 0), cVoiceEngine::kSuccess);
    }

    // One game frame of `step` seconds: the sender's chat data (at most 200 bytes, as the voice
    // chat asks) handed to the receiver as 10-byte packets. Returns the bytes sent.
    int32_t Frame(double step) {
        seconds += step;
        uint8_t buffer[400] = {};
        const int32_t bytes = sender.GetLocalChatData(0, buffer, 200);
        for (int32_t at = 0; at < bytes; at += 10) receiver.SubmitIncomingChatData(kTalker, buffer + at, 10);
        return bytes;
    }

    double seconds = 0.0;
    cVoiceEngine sender;
    cVoiceEngine receiver;
    std::vector<int16_t> heard;
};

TEST_F(VoiceEngineDevices, TheToneIsSentWhileTheKeyIsHeldAndHeardAtItsPitch) {
    EXPECT_TRUE(sender.IsHeadsetPresent(0));
    EXPECT_FALSE(receiver.IsHeadsetPresent(0));
    // Not held: nothing is sent, and the tone of that time is not kept for later.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(0.05), 0);
    EXPECT_FALSE(sender.IsLocalTalking(0));
    sender.SetPushToTalk(true);
    EXPECT_TRUE(sender.IsLocalTalking(0));
    int32_t sent = 0;
    // Game frames of 50 ms: 800 samples, one and a quarter coded frames each; 50 bytes or 100.
    for (int i = 0; i < 40; ++i) {
        const int32_t bytes = Frame(0.05);
        EXPECT_TRUE(bytes == 50 || bytes == 100) << bytes;
        sent += bytes;
    }
    // Two seconds of speech: 50 frames of 50 bytes.
    EXPECT_EQ(sent, 50 * 50);
    ASSERT_EQ(heard.size(), 50u * 640u);
    EXPECT_TRUE(receiver.IsRemoteTalking(kTalker));
    std::vector<int16_t> settled(heard.begin() + 3200, heard.end());
    int crossings = 0;
    double sum = 0.0;
    for (size_t i = 1; i < settled.size(); ++i) {
        if ((settled[i - 1] < 0) != (settled[i] < 0)) ++crossings;
        sum += static_cast<double>(settled[i]) * settled[i];
    }
    const double frequency = crossings / 2.0 / (static_cast<double>(settled.size()) / 16000.0);
    EXPECT_NEAR(frequency, 440.0, 9.0);
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(settled.size())), 8000.0 / std::sqrt(2.0), 1200.0);
    sender.SetPushToTalk(false);
    EXPECT_EQ(Frame(0.05), 0);
    seconds += cVoiceEngine::kTalkingHoldSeconds + 0.01;
    EXPECT_FALSE(receiver.IsRemoteTalking(kTalker));
}

TEST_F(VoiceEngineDevices, AMutedTalkerIsNotHeardAndAnUnknownOneIsRefused) {
    sender.SetPushToTalk(true);
    ASSERT_EQ(receiver.SetPlaybackPriority(kTalker, 0, -1), cVoiceEngine::kSuccess);
    for (int i = 0; i < 10; ++i) Frame(0.05);
    EXPECT_TRUE(heard.empty());
    const uint8_t packet[10] = {};
    EXPECT_EQ(receiver.SubmitIncomingChatData(999, packet, 10), cVoiceEngine::kFail);
    // Unmuted again: the next frames are heard from their first whole frame on.
    ASSERT_EQ(receiver.SetPlaybackPriority(kTalker, 0, 0), cVoiceEngine::kSuccess);
    Frame(0.08);
    EXPECT_EQ(heard.size(), 2u * 640u);
}

// Voice goes as datagrams sent once. Batches of four frames (200 bytes, as the session sends them)
// that arrive overtaken or twice are heard exactly as in order, and a lost one is filled in by the
// codec and the tone goes on at its pitch: the listener hears as many frames as were spoken.
TEST_F(VoiceEngineDevices, BatchesOvertakenDoubledOrLostStillGiveTheToneInSpokenOrder) {
    sender.SetPushToTalk(true);
    std::vector<std::vector<uint8_t>> batches;
    std::vector<uint8_t> pending;
    // Three seconds in game frames of 50 ms: 75 frames, 18 whole batches.
    for (int i = 0; i < 60; ++i) {
        seconds += 0.05;
        uint8_t buffer[400] = {};
        const int32_t bytes = sender.GetLocalChatData(0, buffer, 200);
        pending.insert(pending.end(), buffer, buffer + bytes);
        while (pending.size() >= 200) {
            batches.emplace_back(pending.begin(), pending.begin() + 200);
            pending.erase(pending.begin(), pending.begin() + 200);
        }
    }
    ASSERT_EQ(batches.size(), 18u);
    std::vector<int16_t> faulty;
    cVoiceEngine listener;
    listener.AttachDevices(nullptr, [&](uint64_t) { return std::make_unique<RecordedPlayback>(&faulty); },
                           [this] { return seconds; });
    ASSERT_EQ(listener.RegisterRemoteTalker(kTalker), cVoiceEngine::kSuccess);
    ASSERT_EQ(listener.SetPlaybackPriority(kTalker, 0, 0), cVoiceEngine::kSuccess);
    // Batch 3 overtakes 2, 4 comes twice, 6 is lost.
    for (int b : {0, 1, 3, 2, 4, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        listener.SubmitIncomingChatData(kTalker, batches[static_cast<size_t>(b)].data(), 200);
    for (const auto& batch : batches) receiver.SubmitIncomingChatData(kTalker, batch.data(), 200);
    ASSERT_EQ(heard.size(), 72u * 640u);
    ASSERT_EQ(faulty.size(), 72u * 640u);
    // Up to the lost batch the same samples as heard in order: the same frames, decoded in the
    // same order.
    EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 24 * 640, faulty.begin()));
    // The filled-in batch is not silence, and the tone after it keeps its pitch and level.
    double filled = 0.0;
    for (size_t i = 24 * 640; i < 28 * 640; ++i) filled += std::abs(static_cast<double>(faulty[i]));
    EXPECT_GT(filled / (4 * 640), 100.0);
    double frequency = 0.0;
    double level = 0.0;
    cVoiceMeterPlayback::Measure(std::vector<int16_t>(faulty.begin() + 40 * 640, faulty.end()), &frequency, &level);
    EXPECT_NEAR(frequency, 440.0, 440.0 * 0.02);
    // 8000 peak: 20 log10(5657 / 32768) = -15.3 dB.
    EXPECT_NEAR(level, -15.3, 1.5);
}

TEST(VoiceMeter, ASecondOfToneGivesItsPitchAndLevel) {
    // 500 Hz at half of full scale, one second: 1,000 zero crossings, 500 Hz; its level is
    // 20 log10(16384 / sqrt(2) / 32768) = -9.03 dB. Silence is -100.
    std::vector<int16_t> tone(16000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2.0 * 3.14159265358979 * 500.0 * (static_cast<double>(i) + 0.5) / 16000.0)));
    double frequency = 0.0;
    double level = 0.0;
    cVoiceMeterPlayback::Measure(tone, &frequency, &level);
    EXPECT_NEAR(frequency, 500.0, 0.6);
    EXPECT_NEAR(level, -9.03, 0.02);
    cVoiceMeterPlayback::Measure(std::vector<int16_t>(1600, 0), &frequency, &level);
    EXPECT_EQ(level, -100.0);
}

}  // namespace
