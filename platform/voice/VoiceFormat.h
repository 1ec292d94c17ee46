#pragma once
// The voice chat's sound and its coded frames: 16 kHz mono speech in 40 ms frames, each coded at a
// constant 9.8 kbit/s into 49 bytes behind a byte of its sequence number: 50 bytes, which the
// session carries as five of its 10-byte voice packets (a batch of twenty packets is four frames,
// 160 ms of speech). The session sends voice at once and never again, so the listener's window
// (platform/voice/VoiceFrameWindow.h) puts the frames back in order by their numbers.
// The codec keeps a tone's level only at such rates and with frames this long: with 20 ms frames
// some pitches came out four times louder than they went in, and at 39 bytes a frame 1 kHz came out
// twice as loud; from 45 to 49 bytes every pitch from 150 Hz to 2 kHz stays within 3 %.
// A constant frame size keeps the packets of one frame together in every batch the session sends,
// so a batch lost on the way costs its own frames and never shifts the frames after it.
#include <cstdint>

namespace platform {

constexpr int32_t kVoiceSampleRate = 16000;
constexpr int32_t kVoiceFrameSamples = 640;
constexpr int32_t kVoiceFrameBytes = 50;
// The frame's first byte is its sequence number; the codec's packet follows.
constexpr int32_t kVoiceSequenceBytes = 1;
constexpr int32_t kVoicePayloadBytes = kVoiceFrameBytes - kVoiceSequenceBytes;
// The rate at which the codec fills a payload in a frame's time.
constexpr int32_t kVoiceBitRate = kVoicePayloadBytes * 8 * kVoiceSampleRate / kVoiceFrameSamples;

}  // namespace platform
