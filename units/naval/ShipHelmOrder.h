#pragma once
// The heading and distance orders the navigator hands a ship's helm. Two copies: the navigator
// writes the one the write index selects during a step; at the start of the next step the ship
// takes a changed copy as the order in effect (the other copy) and turns its commanded heading
// into the rudder order. Readers of the last order read the copy in effect.
#include "ai/map/PlanarGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct DockingSlot {
    cVector2 position;
    int32_t mode = 0;
    float rangeLow = 0.0f;
    float rangeHigh = 0.0f;
    bool set = false;
};

struct ShipHelmOrderCopy {
    // A value moving towards its target at 50 per second; the timer, when it runs out, frees the
    // docking slot.
    float value = 0.0f;
    float valueTarget = 0.0f;
    float timer = 0.0f;
    // The slot in use and the one it replaced.
    DockingSlot slot;
    DockingSlot previousSlot;
    float distanceToRun = 0.0f;
    float commandedHeading = 0.0f;
    float distanceLimit = 0.0f;
    bool changed = false;
};

class ShipHelmOrder {
public:
    // The largest change of course one order may ask for.
    static constexpr float kMaxHeadingStep = 0.7853982f;

    ShipHelmOrderCopy& Written() { return copies[static_cast<std::size_t>(writeIndex)]; }
    const ShipHelmOrderCopy& Written() const { return copies[static_cast<std::size_t>(writeIndex)]; }
    const ShipHelmOrderCopy& InEffect() const { return copies[static_cast<std::size_t>(1 - writeIndex)]; }

    // The written copy's timer and smoothed value.
    void Advance(float dt);
    // Stores a heading at most 45 degrees from the ship's course (the reversed heading while the
    // hull runs astern at 1 m/s or more) and marks the copy changed.
    void SetHeading(float heading, float currentHeading, float forwardSpeed);
    // A slot more than 20 from the one in use keeps the old one as the previous slot.
    void SetDockingSlot(const cVector2& position, int32_t mode, float rangeLow, float rangeHigh);
    // How far a route corner near the point is passed off its vertex: 30, or the smoothed value
    // clamped to the range of a docking slot within 20 of the point (negated for a negative range).
    float CornerOffset(const cVector2& point) const;
    // When the written copy changed: it becomes the order in effect and writing goes on in a copy
    // of it. True when it did.
    bool Swap();

    std::array<ShipHelmOrderCopy, 2> copies{};
    int32_t writeIndex = 0;
};
