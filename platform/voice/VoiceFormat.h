#pragma once
// The voice chat's sound and its coded frames: 16 kHz mono speech in 40 ms frames, each coded at a
// constant 8 kbit/s into 40 bytes, which the session carries as four of its 10-byte voice packets
// (a batch of twenty packets is five frames, 200 ms of speech). At this rate the codec keeps a
// tone's level only with frames this long: with 20 ms frames some pitches came out four times
// louder than they went in.
// A constant frame size keeps the packets of one frame together in every batch the session sends,
// so a batch lost on the way costs its own frames and never shifts the frames after it.
#include <cstdint>

namespace platform {

constexpr int32_t kVoiceSampleRate = 16000;
constexpr int32_t kVoiceFrameSamples = 640;
constexpr int32_t kVoiceFrameBytes = 40;
constexpr int32_t kVoiceBitRate = 8000;

}  // namespace platform
