#pragma once
// The route of a ship's navigator around avoid zones, kept as a tree: each node is a point on the
// way (the start, a passing corner of a zone, the goal) with up to two outgoing legs, A and B, to
// alternative next nodes. A node may be reached from two parents (as one's A child and another's B
// child); deleting one parent then only clears that back link. Pruning turns the decided tree into
// one chain along leg A, and smoothing drops corners the chain no longer needs.
#include "ai/map/PlanarGeometry.h"

#include <cstdint>

class ZoneOutline;
struct ZoneVertex;
class ShipHelmOrder;

class NavRouteNode {
public:
    NavRouteNode(const cVector2& position, int32_t depth);
    // Deletes the children that no other node holds.
    virtual ~NavRouteNode();
    NavRouteNode(const NavRouteNode&) = delete;
    NavRouteNode& operator=(const NavRouteNode&) = delete;

    // Links the leg; a leg shorter than 1 counts as finished at once. False for a null node.
    bool SetChildA(NavRouteNode* node);
    bool SetChildB(NavRouteNode* node);
    // Decides an undecided choice by the legs' costs (leg A on a tie).
    void Choose();
    // A chain of finished legs leads from here to a leaf.
    bool IsComplete() const;
    // Fetches the corner this node passes (the one after the index when passing on the left side)
    // and has its free distance computed.
    void EnsureAnchor();
    // Keeps one child at every node (the finished, complete, cheaper one) and moves it to leg A.
    void Prune();
    // Drops one corner of the pruned chain that lies too close or turns the wrong way; true when
    // one was dropped.
    bool Smooth();
    // Debug lines of the subtree: green for finished legs, red for the others.
    void DrawTree() const;
    // One expansion pass from this node down the decided choices: the first unfinished leg is
    // tested and, when it crosses a zone, replaced by detours round the zone's tangent corners
    // standing off by offset. At most one leg per call; level counts the nodes walked before.
    void Expand(float offset, int32_t level);
    // The detours of leg A (direction -1) or B round the first zone it crosses: the left and the
    // right passing corner, each null when refused. False when the leg is clear.
    bool Branch(int32_t direction, NavRouteNode*& outLeft, NavRouteNode*& outRight, float offset);
    // The subtree's cost, deciding the choice at every node on the way: leg lengths, turn
    // penalties from the arrival heading, and sideChange for each switch of the side passed.
    float Cost(float sideChange);

    // -1 leg A, +1 leg B, 0 undecided.
    int32_t choice = 0;
    ZoneOutline* outline = nullptr;
    int16_t vertexIndex = -1;
    ZoneVertex* anchor = nullptr;
    // -1: the obstacle is kept on the right; +1: on the left; 0 none.
    int8_t side = 0;
    cVector2 position;
    NavRouteNode* childA = nullptr;
    NavRouteNode* childB = nullptr;
    // The node whose A child this is, and the node whose B child this is.
    NavRouteNode* parentA = nullptr;
    NavRouteNode* parentB = nullptr;
    bool deadEnd = false;
    bool aFinished = false;
    bool bFinished = false;
    float legA = 0.0f;
    float legB = 0.0f;
    // The cost of the route on from here along the chosen legs.
    float cost = 0.0f;
    // The AI-map depth at which the legs are tested.
    int32_t depth = 0;
    bool reached = false;
    float arrivalHeading = 0.0f;
    // Turn penalties added to each leg's cost in the choice.
    float extraA = 0.0f;
    float extraB = 0.0f;

private:
    // Takes one child off (its finished flag cleared) and deletes it unless another node holds it.
    void DropChildA();
    void DropChildB();
};

// What the route search reads of its ship, refreshed by the owner before each use.
struct NavRouteShip {
    float heading = 0.0f;
    float length = 100.0f;
    float maxSpeed = 10.0f;
    // How far the ship keeps off a corner it rounds (the class's corner clearance).
    float cornerClearance = 20.0f;
    // Corner offsets near docking slots; 30 everywhere without one.
    const ShipHelmOrder* helmOrder = nullptr;
};

// The steering point of a route for a position, and what the route says about it.
struct NavRouteQuery {
    cVector2 position;
    cVector2 steeringPoint;
    cVector2 cornerPoint;
    ZoneVertex* cornerAnchor = nullptr;
    // 0 none, 1 the corner is passed keeping it on the right, 2 on the left.
    int32_t sideCode = 0;
    bool lastLeg = false;
    bool routeInUse = false;
};

// A route round the AI map's zones of one depth, grown one leg a step as a tree of detours, then
// settled into one chain: idle (0), expanding (1), failed (2), expanded (3), settled (4), ready (5),
// rejected (6), finished (7).
class NavRouteSearch {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kExpanding = 1;
    static constexpr int32_t kFailed = 2;
    static constexpr int32_t kExpanded = 3;
    static constexpr int32_t kSettled = 4;
    static constexpr int32_t kReady = 5;
    static constexpr int32_t kRejected = 6;
    static constexpr int32_t kFinished = 7;
    // Passing points stand this far off a zone's corner.
    static constexpr float kCornerOffset = 30.0f;

    NavRouteSearch() = default;
    ~NavRouteSearch() { Reset(); }
    NavRouteSearch(const NavRouteSearch&) = delete;
    NavRouteSearch& operator=(const NavRouteSearch&) = delete;

    // Deletes the tree and starts over.
    void Reset();
    // True when a search runs (state above 0) and a look-ahead limit moved by more than 25; the
    // limits are stored in every case.
    bool LimitsChanged(float limit1, float limit2);
    // The cost on from the node consumed + 1 steps along the choices (the goal when the walk ends
    // early) plus the distance from the point to it; 0 without a route.
    float RemainingLength(const cVector2& point);
    // Whether the chosen route keeps an obstacle on its left (a node of positive side), or on its
    // right (negative side).
    bool PassesRight();
    bool PassesLeft();
    // Starts a search when idle; false when the route no longer serves the target from the
    // position at the depth (the caller resets and starts over).
    bool Update(const cVector2& position, const cVector2& target, int32_t depth);
    // One step of the state machine (one expansion in states 1 and 5).
    void Step(float dt);
    // The point to steer for from the query's position; passes corners as the ship rounds them.
    void NextSteeringPoint(NavRouteQuery& query);
    // A settled route without dead ends leads from the start to the goal.
    bool HoldsRoute() const;
    // The settled route's length from the start (0 without one), and its leg count.
    float RouteLength() const;
    int32_t RouteLegs() const;

    NavRouteShip ship;
    bool hasShip = true;
    cVector2 goalPoint;
    int32_t depth = 0;
    // The side-change cost of the branch choice.
    float horizon = 20.0f;
    cVector2 lastQuery;
    cVector2 cornerOffsetPoint;
    float cornerRadius = 1.0f;
    cVector2 steeringPoint;

    float lastLimit1 = 20.0f;
    float lastLimit2 = 20.0f;
    float replanDistanceSq = 1600.0f;
    float driftDistanceSq = 2500.0f;
    float driftTimer = 0.5f;
    float goalClearance = 10000000.0f;
    int32_t state = 0;
    NavRouteNode* start = nullptr;
    NavRouteNode* goal = nullptr;
    int32_t consumed = 0;
    int32_t counter = 0;

private:
    // The next node along the decided choice, or null.
    static NavRouteNode* Follow(NavRouteNode* node);
    bool Passes(int8_t wantedSide);
};
