#include "platform/voice/VoiceFrameWindow.h"

#include <algorithm>

namespace platform {

cVoiceFrameWindow::cVoiceFrameWindow(int32_t payloadBytes)
    : payloadBytes(std::max(payloadBytes, 0)), slots(static_cast<size_t>(std::max(payloadBytes, 0)) * kSpan, 0) {}

int32_t cVoiceFrameWindow::Held() const {
    return static_cast<int32_t>(std::count(present.begin(), present.end(), true));
}

void cVoiceFrameWindow::Reset() {
    started = false;
    behindInRow = 0;
    present.fill(false);
}

void cVoiceFrameWindow::Release(const Sink& sink, bool fillLost) {
    const uint8_t* payload = present[0] ? slots.data() : nullptr;
    if (payload || fillLost) {
        if (!payload) ++lost;
        sink(payload);
    }
    // The window moves on by one: slot i + 1 becomes slot i.
    std::rotate(present.begin(), present.begin() + 1, present.end());
    present[kSpan - 1] = false;
    std::rotate(slots.begin(), slots.begin() + payloadBytes, slots.end());
    ++next;
}

void cVoiceFrameWindow::ReleaseHeld(const Sink& sink) {
    while (present[0])
        Release(sink, false);
}

void cVoiceFrameWindow::Push(uint8_t sequence, const uint8_t* payload, const Sink& sink) {
    if (!payload || payloadBytes <= 0) return;
    if (!started) {
        started = true;
        next = sequence;
        present.fill(false);
    }
    int32_t distance = static_cast<uint8_t>(sequence - next);
    if (distance >= kBehindDistance && ++behindInRow > kSpan) {
        // No late copies come this many in a row: the talker counts from somewhere new.
        for (int32_t i = 0; i < kSpan; ++i)
            Release(sink, false);
        next = sequence;
        distance = 0;
    } else if (distance >= kBehindDistance) {
        // Behind the next number: late, or a copy of a frame handed on.
        ++dropped;
        return;
    }
    behindInRow = 0;
    if (distance >= kResyncDistance) {
        // Too far ahead to wait for the frames between: what is held goes on, and the window
        // starts again here.
        for (int32_t i = 0; i < kSpan; ++i)
            Release(sink, false);
        next = sequence;
        distance = 0;
    }
    while (distance >= kSpan) {
        Release(sink, true);
        --distance;
    }
    const auto slot = static_cast<size_t>(distance);
    if (present[slot]) {
        ++dropped;
        return;
    }
    present[slot] = true;
    std::copy_n(payload, payloadBytes, slots.begin() + static_cast<std::ptrdiff_t>(slot * static_cast<size_t>(payloadBytes)));
    ReleaseHeld(sink);
}

}  // namespace platform
