#pragma once
// The navigator's land avoidance: two route searches (the one in use and a candidate being grown,
// swapped when the candidate is settled), and the choice of the AI map's zone depths a ship looks
// at for its position, its destination and its travel.
#include "ai/ship/NavRouteNode.h"

#include <array>
#include <cstdint>
#include <string>

class NavigatorRoutes {
public:
    struct Input {
        cVector2 position;
        cVector2 destination;
        int32_t depth = 0;
        // The look-ahead limits: 20, or more for a formation's leader.
        float limitA = 20.0f;
        float limitB = 20.0f;
        NavRouteShip ship;
    };

    NavigatorRoutes() = default;
    NavigatorRoutes(const NavigatorRoutes&) = delete;
    NavigatorRoutes& operator=(const NavigatorRoutes&) = delete;

    // One step: starts, checks and grows the searches, swapping in a settled candidate.
    void Drive(float dt, const Input& input);
    void Reset();

    NavRouteSearch& Current() { return searches[static_cast<size_t>(currentIndex)]; }
    NavRouteSearch& Alternate() { return searches[static_cast<size_t>(1 - currentIndex)]; }

    bool replanning = false;
    // The ship's name for the log ("route ready").
    std::string name;

private:
    // Steps a search, logging its first arrival at the ready state.
    void StepLogged(NavRouteSearch& search, float dt);

    std::array<NavRouteSearch, 2> searches;
    std::array<bool, 2> announced{};
    int32_t currentIndex = 0;
};

// The zone depths of a ship (AI-map group keys: deeper groups hold wider zones for deeper hulls).
class NavigatorClearance {
public:
    struct Input {
        // The class's depth (its formation's when it leads one) and the shallowest it may use.
        int32_t classDepth = 0;
        int32_t lowestDepth = 0;
        cVector2 position;
        // The position moved towards the bow (or the stern) with the speed.
        cVector2 testPoint;
        cVector2 destination;
        // Goal modes 2 and 3 head for a point; others keep no destination depth.
        int32_t goalMode = 0;
        float speedRatio = 0.0f;
        float lookAhead = 200.0f;
        float lookAheadCap = 600.0f;
    };

    void Update(float dt, const Input& input);
    // The test point: position moved by a fraction of the way to the bow (ahead) or the stern
    // (astern) that grows with the speed ratio.
    static cVector2 TestPoint(const cVector2& position, const cVector2& bow, const cVector2& stern,
                              float speedRatio, bool astern);

    int32_t shipDepth = 0;
    int32_t destinationDepth = 0;
    int32_t travelDepth = 0;
    bool started = false;
    std::array<float, 3> countdowns{};
    cVector2 lastTested{1e30f, 1e30f};
    cVector2 lastDestination{1e30f, 1e30f};
    bool escape = false;
    cVector2 escapeDirection;
    float escapeDistance = 0.0f;
    std::string name;
};
