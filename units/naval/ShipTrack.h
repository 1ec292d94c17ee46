#pragma once
// The path a ship has sailed: a ring of 40 points about 50 apart, newest first. Formations read
// their leader's track to place the followers' stations behind it and to tell how far a follower
// lies beside and behind it.
//
// The newest point always follows the ship; once the segment behind it grows past 50 a new newest
// point starts. A ship that turns back toward its previous point shortens that segment instead
// ("shrinking"), and when it passes near the point two back the turn is folded into one point, so
// a track never doubles back on itself. An offset, added to every recorded position, lets a ship
// take over another's track as if it had sailed it; the offset decays as the ship moves on.
#include "core/math/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct TrackPoint {
    cVector3 position;
    // Heading of the track at the point (atan2(x, z), radians).
    float dir = 0.0f;
    // Horizontal distance to the next newer point; 0 for the newest.
    float dist = 0.0f;
    float turnRate = 0.0f;
};

class ShipTrack {
public:
    static constexpr int32_t kPoints = 40;
    static constexpr float kSpacing = 50.0f;

    ShipTrack();

    // A straight line of 40 points 50 apart behind the position, along the heading.
    void Reset(const cVector3& position, float heading);
    // Records the ship's position; a move below 4 since the newest point adds nothing.
    void AddPoint(const cVector3& position, float heading, float turnRate);
    // The point at a distance behind the newest point along the track, the track's direction there
    // and the turn rate recorded there. A distance of 0 or less gives a point ahead of the newest
    // along its direction (turnRate untouched); one beyond the whole track gives the oldest point.
    void GetPoint(float distance, cVector3& point, cVector3& direction, float& turnRate) const;
    // Another track's points and newest index (neither shrinking nor offset).
    void CopyFrom(const ShipTrack& other);

    // The index of the point k steps back from the newest.
    int32_t IndexBack(int32_t k) const { return ((actpoint - k) % kPoints + kPoints) % kPoints; }
    const TrackPoint& Back(int32_t k) const { return points[static_cast<size_t>(IndexBack(k))]; }

    std::array<TrackPoint, kPoints> points{};
    int32_t actpoint = kPoints - 1;
    bool shrinking = false;
    cVector3 offset;
};
