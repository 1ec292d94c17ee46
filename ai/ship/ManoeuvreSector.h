#pragma once
// One of the 60 candidate headings of a ship's attack manoeuvre: its heading and unit vector, the
// five terms whose sum scores it, and the free-water check that tells how much open water lies
// that way.
#include "ai/map/PlanarGeometry.h"

#include <array>
#include <cstdint>

class ZoneGroup;

struct ManoeuvreSector {
    static constexpr int32_t kCount = 60;
    // A ray is re-checked this often (s).
    static constexpr float kCheckPeriod = 2.0f;
    static constexpr float kStartFreeDistance = 1000.0f;

    // The heading of sector i: i x 2 pi / 60 wrapped into (-pi, pi].
    static float HeadingOf(int32_t index);
    // The sector that holds the heading (floor of the heading in [0, 2 pi) x 60 / 2 pi).
    static int32_t IndexOf(float heading);

    // Sets the heading of sector i and its unit vector (sin, cos).
    void Init(int32_t index);
    // Every term and solution value 0, the flag clear, the free distance 1000 and a new check
    // phase in [0, 2).
    void Reset();
    float Sum() const { return gun + range + bearing + wander + escape; }
    void ClearTerms();

    // The term writers: the escape term is full for any heading on the negative side of a (no
    // absolute value), the others fall off with the absolute difference.
    void SetEscapeTerm(float a, float w);
    void SetBearingTerm(float a, float w);
    void SetWanderTerm(float a, float limit, float w);
    // Full gun term for a heading across the bearing, none along it.
    void SetBroadsideTerm(float bearing);

    // The share of the free-water ray that is open (1: all of it). The ray starts at the position
    // pushed out of any zone and is shortened for headings near the route heading; it is cast
    // again every 2 s. A sector on a blocked route side has no free water.
    float FreeWater(float dt, float baseHeading, bool noLeft, bool noRight, float length, const cVector2& position,
                    const ZoneGroup* zones);

    float heading = 0.0f;
    cVector2 direction{0.0f, 1.0f};
    std::array<float, 4> solution{};
    float gun = 0.0f;
    float range = 0.0f;
    float bearing = 0.0f;
    float wander = 0.0f;
    float escape = 0.0f;
    // Set when the last ray met a zone.
    bool hit = false;
    float freeDistance = kStartFreeDistance;
    float checkTimer = 0.0f;
};
