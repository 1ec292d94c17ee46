#pragma once
// The second of the helm's checks after it has written its order: the close ships its feelers met
// fence the headings the ship may take. Seen from the ship, each such ship offers the edge the
// feeler chose to pass it by: passing a ship on its left (kind 1) the heading must stay left of
// that edge's bearing, passing on its right (kind 2) right of it. The nearest edge of each kind
// opens the interval of free headings; the farther ones narrow it in order of distance until it
// would close, and the desired heading is clamped into what is left.
#include "ai/map/PlanarGeometry.h"

#include <cstdint>
#include <vector>

class ShipBox;

class ObstacleEdgeClamp {
public:
    static constexpr int32_t kLeftEdge = 1;
    static constexpr int32_t kRightEdge = 2;
    // A side without an edge reaches almost round to the stern.
    static constexpr float kOpenSide = 3.13f;
    // The free interval never narrows below this (rad).
    static constexpr float kMinWidth = 0.01f;

    struct Edge {
        int32_t kind = kLeftEdge;
        // The squared distance from the ship to the edge's corner and its bearing.
        float distanceSq = 0.0f;
        float bearing = 0.0f;
    };
    struct Result {
        bool clamped = false;
        float heading = 0.0f;
        // The distance to the edge that closed the interval, else to the nearest edge; -1 without
        // edges.
        float obstacleDistance = -1.0f;
        // The free interval's ends relative to the travel heading (lower to port).
        float lower = -kOpenSide;
        float upper = kOpenSide;
    };

    // The edge a close ship's box offers seen from the position along the travel heading, the
    // side chosen as the feeler's escape kind asks (ShipBox::ChooseSideCorner).
    static Edge EdgeOf(const ShipBox& box, const cVector2& position, float travelHeading, int32_t kind);
    // Clamps the desired heading into the free interval the edges leave, relative to the travel
    // heading (the ship's heading, reversed astern). The edges are sorted by distance.
    static Result Clamp(float desiredHeading, float travelHeading, std::vector<Edge>& edges);
};
