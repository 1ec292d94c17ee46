#pragma once
// Minimal: a runway of an air base as a flat rectangle with its frame, its party and its use
// counts; no parking spots, paths, stop points or deck traffic yet, and the landing-site search
// walks the runways made so far.
//
// A landing site: the runway of an airfield, carrier or seaplane base. Planes occupy it while they
// roll on it, release it when they fly off and report their landings to it.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>

class SEntity;

class AirBaseRunway {
public:
    // frame: rows across, up, along the runway; the fourth row its centre on the surface.
    AirBaseRunway(SEntity* base, int32_t party, const cMatrix4& frame, float length, float width, bool carrier);
    ~AirBaseRunway();
    AirBaseRunway(const AirBaseRunway&) = delete;
    AirBaseRunway& operator=(const AirBaseRunway&) = delete;

    // The nearest usable runway of the party to the position, and its distance; null for none.
    static AirBaseRunway* FindNearest(int32_t party, const cVector3& position, float& distance);

    SEntity* BaseEntity() const { return base; }
    int32_t Party() const { return party; }
    bool IsCarrier() const { return carrier; }
    bool IsUsable() const { return usable; }
    float Length() const { return length; }
    float Width() const { return width; }
    // The runway's compass heading (the along axis).
    float Direction() const;
    // The position in the runway's frame (x across, y up, z along).
    cVector3 ToRunwayFrame(const cVector3& position) const;
    // Inside the runway's rectangle: true, and the height above its surface as the distance.
    bool ZoneTest(const cVector3& position, float& distance) const;

    void Occupy() { ++occupied; }
    void Release() { ++released; }
    void Land() { ++landings; }
    // The plane has rolled to its stop (no stop points yet: never).
    bool ReachedStop() const { return false; }

    bool usable = true;
    int32_t occupied = 0;
    int32_t released = 0;
    int32_t landings = 0;

private:
    SEntity* base;
    int32_t party;
    cMatrix4 frame;
    float length;
    float width;
    bool carrier;
};
