#pragma once
// Small helpers the ship navigator's parts share: the periodic-work countdown, geometry of reachable
// points, the playfield clamp and the rudder and speed factors of a lateral offset.
#include "ai/map/PlanarGeometry.h"

#include <cstdint>
#include <list>

class SEntity;

// The AI's countdown rule: when dt reaches the countdown the work is due and the phase carries
// over (countdown + period - dt); otherwise the countdown runs down by dt. True when due.
bool CountdownTick(float& countdown, float period, float dt);

// The point on circle C to head for from p: a tangent point (the first for a non-zero side, else
// the second); p itself when p is inside and off-centre; a random point of C when p is within 1
// of the centre. When x exceeds the distance to that point, the crossing of C with the circle of
// radius x around p on the same side replaces it, if the circles meet.
cVector2 CirclePointFrom(const cCircle2& circle, const cVector2& p, float x, int32_t side);

// p moved into the rectangle shrunk by margin on every side (lower bound tested first).
void ClampToPlayfield(cVector2& p, float margin, const cBox2& field);
// The same against the game's playfield; p is left alone without a game world.
void ClampToPlayfield(cVector2& p, float margin);

// How much faster (or slower) a point at lateral offset c runs than the ship on a turn of rate a
// at speed b: the ratio of its radius to the ship's; 1 on a straight course or at crawling speed.
float TurnOffsetSpeedFactor(float turnRate, float speed, float offset);

// The rudder that pulls a ship at lateral offset x back onto its line: full at 1.2 x distanceUnit,
// faded in above 0.4 m/s of forward speed, reversed for a ship going astern (travel mode 2) or
// one whose hull moves against its travel mode.
float RudderForOffset(float offset, float distanceUnit, float forwardSpeed, int32_t travelMode);

// How far the feelers reach: the braking distance at a little above the present speed (at least a
// tenth of full speed, plus 3 m/s) and 0.6 of the ship's length. A class without retardation never
// brakes, so its braking term is left out (it would be infinite).
float FeelerLength(float forwardSpeed, float maxSpeed, float retardation, float length);

// The n-th entity of a list of entities; null when n lies outside it.
SEntity* EntityListAt(const std::list<SEntity*>& list, int32_t n);
