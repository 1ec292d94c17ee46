#pragma once
// Puts one remote talker's voice frames back in the order they were spoken. Voice travels as
// datagrams sent at once and never resent: a batch of frames may be lost, arrive twice, or arrive
// after the batch that followed it. Each frame carries its sequence number (one byte, counting on
// from 255 to 0); the window keeps the frames that came early until the ones before them arrive
// or are given up, and hands them on in order:
// - a frame of the next number goes on at once, with every frame already held behind it;
// - a frame at most kSpan - 1 ahead waits in the window; a later one pushes the oldest missing
//   frames out as lost (the decoder fills them in), and the frames held behind them go on;
// - a frame behind the next number (late, or a copy of one handed on) and a copy of a held frame
//   are dropped;
// - a frame kResyncDistance or more ahead means the talker's count moved on while nothing
//   reached us (a loss longer than the window): what is held goes on in order, the gaps between
//   not filled in (the codec's guess for a second of silence is no help), and the window starts
//   again at that frame;
// - more than kSpan frames in a row behind: the talker's count started again (a new program),
//   and so does the window.
// Frames held behind a gap wait for the talker's next frames; a talker who stops there is heard
// out when he next speaks.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class cVoiceFrameWindow {
public:
    // Two batches of four frames: a batch that arrives after the next one is still in time.
    static constexpr int32_t kSpan = 8;
    // A frame this far ahead would leave more than a window's frames to fill in.
    static constexpr int32_t kResyncDistance = 2 * kSpan;
    // Half the count's range: a number this far ahead is taken as one behind.
    static constexpr int32_t kBehindDistance = 128;

    // Told each frame in spoken order: its payload, or null for a frame that was lost.
    using Sink = std::function<void(const uint8_t* payload)>;

    explicit cVoiceFrameWindow(int32_t payloadBytes);

    void Push(uint8_t sequence, const uint8_t* payload, const Sink& sink);
    // Forgets what is held and starts again at the next frame that comes.
    void Reset();

    // What became of the frames so far, for the log and the tests.
    int32_t Dropped() const { return dropped; }
    int32_t Lost() const { return lost; }
    int32_t Held() const;

private:
    // Hands on the next frame (held or lost) and moves on by one.
    void Release(const Sink& sink, bool fillLost);
    void ReleaseHeld(const Sink& sink);

    int32_t payloadBytes;
    bool started = false;
    uint8_t next = 0;
    std::array<bool, kSpan> present{};
    std::vector<uint8_t> slots;
    int32_t behindInRow = 0;
    int32_t dropped = 0;
    int32_t lost = 0;
};

}  // namespace platform
