// The listener's window over a talker's numbered voice frames: what it hands on, in which order,
// what it gives up as lost and what it drops, for the ways datagrams sent once go wrong (a batch
// of five frames lost, late, doubled or overtaken; the count wrapping; a talker whose count jumps
// or starts again).
#include "platform/voice/VoiceFrameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace voice_frame_window {

using platform::cVoiceFrameWindow;

constexpr int kLost = -1;

// Frames first to last, inclusive.
std::vector<int> Frames(int first, int last) {
    std::vector<int> run;
    for (int i = first; i <= last; ++i)
        run.push_back(i & 255);
    return run;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct sCase {
    const char* name;
    std::vector<int> arrivals; // sequence numbers in the order they come
    std::vector<int> heard;    // what the window hands on: each frame's number, or kLost
    int dropped;
    int held; // still waiting at the end
};

TEST(VoiceFrameWindow, FramesGoOnInSpokenOrderWithLostOnesFilledAndCopiesDropped) {
    // Batches of four frames, as the session sends them.
    const std::vector<int> lostFour(4, kLost);
    const std::vector<sCase> cases = {
        {"in order", Frames(0, 9), Frames(0, 9), 0, 0},
        // The second batch overtaken by the third: both still in time, in order.
        {"overtaken batch", Join({Frames(0, 3), Frames(8, 11), Frames(4, 7)}), Frames(0, 11), 0, 0},
        // The second batch lost: the fourth pushes its four frames out as lost, and the third and
        // fourth follow.
        {"lost batch", Join({Frames(0, 3), Frames(8, 11), Frames(12, 15)}), Join({Frames(0, 3), lostFour, Frames(8, 15)}),
         0, 0},
        // The lost batch turns up after it was given up: too late, dropped.
        {"given up, then late", Join({Frames(0, 3), Frames(8, 15), Frames(4, 7)}),
         Join({Frames(0, 3), lostFour, Frames(8, 15)}), 4, 0},
        // Every batch twice, the copy right after it and again after the next one: eight late
        // frames in a row are still copies.
        {"doubled", Join({Frames(0, 3), Frames(0, 3), Frames(4, 7), Frames(0, 3), Frames(4, 7)}), Frames(0, 7), 12, 0},
        // A copy of a batch still held in the window is dropped too.
        {"doubled while held", Join({Frames(0, 3), Frames(8, 11), Frames(8, 11), Frames(4, 7)}), Frames(0, 11), 4, 0},
        // A batch held behind a gap waits for it.
        {"waiting behind a gap", Join({Frames(0, 3), Frames(8, 11)}), Frames(0, 3), 0, 4},
        // The count goes on from 255 to 0.
        {"wrap", Frames(250, 265), Frames(250, 265), 0, 0},
        {"wrap with an overtaken batch", Join({Frames(250, 253), Frames(258, 261), Frames(254, 257)}), Frames(250, 261), 0,
         0},
        // 95 frames ahead (more than twice the window): nothing filled in, start again there.
        {"jump ahead", Join({Frames(0, 4), Frames(100, 104)}), Join({Frames(0, 4), Frames(100, 104)}), 0, 0},
        // Held frames go on before the jump.
        {"jump with frames held", Join({Frames(0, 4), Frames(8, 9), Frames(60, 61)}),
         Join({Frames(0, 4), Frames(8, 9), Frames(60, 61)}), 0, 0},
        // Exactly twice the window past the next frame: too far to fill in, start again there.
        {"twice the window ahead", Join({Frames(0, 0), Frames(17, 17)}), Join({Frames(0, 0), Frames(17, 17)}), 0, 0},
        // Half the count's range ahead is taken as behind.
        {"half the range ahead", Join({Frames(0, 3), Frames(132, 132)}), Frames(0, 3), 1, 0},
        // Fourteen past the next frame, inside twice the window: the oldest seven between are given
        // up so that it fits the window (its last slot), and it waits for the seven before it.
        {"far but within twice the window", Join({Frames(0, 0), Frames(15, 15)}),
         Join({Frames(0, 0), std::vector<int>(7, kLost)}), 0, 1},
        // A talker whose program started again counts from behind: eight frames in a row are taken
        // as late copies, the ninth starts the window there.
        {"count started again", Join({Frames(0, 49), Frames(20, 35)}), Join({Frames(0, 49), Frames(28, 35)}), 8, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cVoiceFrameWindow window(1);
        std::vector<int> heard;
        for (int sequence : c.arrivals) {
            const auto number = static_cast<uint8_t>(sequence);
            window.Push(number, &number, [&](const uint8_t* payload) { heard.push_back(payload ? *payload : kLost); });
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(window.Dropped(), c.dropped);
        EXPECT_EQ(window.Held(), c.held);
        EXPECT_EQ(window.Lost(), static_cast<int>(std::count(c.heard.begin(), c.heard.end(), kLost)));
    }
}

TEST(VoiceFrameWindow, AResetWindowStartsAtTheNextFrameAndForgetsWhatItHeld) {
    cVoiceFrameWindow window(3);
    std::vector<std::string> heard;
    const auto sink = [&](const uint8_t* payload) {
        heard.push_back(payload ? std::string(reinterpret_cast<const char*>(payload), 3) : "lost");
    };
    window.Push(7, reinterpret_cast<const uint8_t*>("abc"), sink);
    window.Push(9, reinterpret_cast<const uint8_t*>("ghi"), sink);
    EXPECT_EQ(window.Held(), 1);
    window.Reset();
    EXPECT_EQ(window.Held(), 0);
    // 3 would be far behind 8: after the reset it is simply the first frame.
    window.Push(3, reinterpret_cast<const uint8_t*>("xyz"), sink);
    window.Push(4, reinterpret_cast<const uint8_t*>("uvw"), sink);
    EXPECT_EQ(heard, (std::vector<std::string>{"abc", "xyz", "uvw"}));
    EXPECT_EQ(window.Dropped(), 0);
}

}  // namespace voice_frame_window
