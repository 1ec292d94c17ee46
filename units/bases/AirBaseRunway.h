#pragma once
// The landing and take-off strip of an air base: a rectangle fixed to the carrier's deck or to the
// airfield, with its frame, its touchdown point and its owner's heading. Every runway stands in
// one list that planes search for a base to land on. Planes occupy it while they roll on it,
// release it when they fly off and report their landings to it. A runway made without a base (a
// fixture) keeps the party and frame it was given.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class MAirBase;
struct LandingInstructions;
class MPlane;
class SEntity;

class AirBaseRunway {
public:
    // frame: rows across, up, along the runway; the fourth row its centre on the surface.
    AirBaseRunway(SEntity* base, int32_t party, const cMatrix4& frame, float length, float width, bool carrier);
    // The runway of an air base: its centre at localPos in the owner's frame.
    AirBaseRunway(MAirBase* airBase, const cVector3& localPos, float width, float length);
    ~AirBaseRunway();
    AirBaseRunway(const AirBaseRunway&) = delete;
    AirBaseRunway& operator=(const AirBaseRunway&) = delete;

    // The strip a plane of the party should land on: the base it stands on, else the runway it is
    // over, else the nearest by touchdown distance (the along-runway part weighed 0.3 within
    // -1500..800 m). distance: 0 over a strip, else the weighed distance.
    static AirBaseRunway* FindLandingStrip(int32_t party, MPlane* plane, float& distance, bool needBigPlaneSupport,
                                           bool skipDyingOwners);
    static int32_t Count();
    // The runways now made, in the order they were made.
    static std::vector<AirBaseRunway*> All();
    // The instructions of the runway's base for a plane (defaults without a base).
    LandingInstructions GetLandingInstructions(MPlane* plane);

    MAirBase* AirBase() const { return airBase; }
    SEntity* BaseEntity() const { return base; }
    int32_t Party() const;

    // --- Geometry ---
    // The frame from the owner's world matrix, and the owner's heading.
    void UpdateFrame();
    // Stores both and places the touchdown point.
    void SetSize(float width, float length);
    const cMatrix4& Frame() const { return frame; }
    float Heading() const { return heading; }
    const cVector3& Touchdown() const { return touchdown; }
    cVector3 GetTouchdownWorld() const;
    // The point in runway coordinates less the touchdown point.
    cVector3 ToTouchdownLocal(const cVector3& world) const;
    // From the point to the centre of the far end, in runway coordinates.
    cVector3 ToFarEnd(const cVector3& world) const;
    // Inside the rectangle (its height above the strip in height).
    bool Contains(const cVector3& world, float* height = nullptr) const;
    float GetRollOutLength() const { return (carrier ? 0.3f : 0.4f) * length; }
    // Where the touchdown point will be in t seconds and the heading then, for a moving carrier.
    void GetApproachPoint(float t, cVector3& position, float& approachHeading);
    // The carrier keeps the smoothed rate at which its heading turns.
    float turnRate = 0.0f;
    bool IsCarrier() const { return carrier; }
    // Open: its base is not closed (a fixture: while usable is set).
    bool IsUsable() const;
    // Its base takes the plane's squadron (a fixture takes every plane).
    bool TakesPlane(MPlane* plane) const;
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
    void PlaceTouchdown();

    MAirBase* airBase = nullptr;
    SEntity* base;
    int32_t party;
    cMatrix4 frame;
    float heading = 0.0f;
    cVector3 localPos{};
    cVector3 touchdown{};
    float length;
    float width;
    bool carrier;
};
