#pragma once
// Minimal: the visibility wish and the state value that the game's pause input reads; it lacks the
// screen itself (the support requests of the team modes and their display).
//
// The in-game view's support-manager screen.
#include <cstdint>

class GISupportManager {
public:
    GISupportManager() = default;
    virtual ~GISupportManager() = default;

    bool ShouldBeVisible() const { return shouldBeVisible; }
    int32_t State() const { return state; }

    bool shouldBeVisible = false;
    // 1 while the screen is busy with a request.
    int32_t state = 0;
};
