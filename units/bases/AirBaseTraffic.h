#pragma once
// The planes that move on an air base's deck or apron, the plane that waits to appear on the base
// (the ready plane) and the time of the last landing; the answers planes ask of the base while they
// park, taxi, take off and land. Each kind of base has its own: the carrier's brings its planes up
// and down on a deck elevator, the airfield's out of and into its hangars.
//
// Main thread and the world step. The list of planes has a lock of its own: planes join and leave
// it from their own steps, which run on the worker threads.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class AirBaseRunway;
class MAirBase;
class MPlane;
class SEntity;
class cClearingEntityLink;
class cPropertySink;
class cPropertyVisitor;

// What the deck rules read of a plane.
struct TrafficPlane {
    // The plane's world frame (row vectors; the fourth row is its position).
    cMatrix4 frame;
    float speed = 0.0f;
    // The class's "Length" and "Width".
    float length = 0.0f;
    float width = 0.0f;
    bool landed = false;
    // The take-off run was commanded.
    bool takeOff = false;
    // A level bomber (16) or a large recon plane (22): others keep a wider gap behind it.
    bool large = false;
    // Along the plane's length, the middle of its class's model: the point the deck rules place.
    float groundOffset = 0.0f;
    const SEntity* squadron = nullptr;
    int32_t squadronIndex = -1;

    static TrafficPlane Of(MPlane& plane);
};

class MAirBaseTraffic {
public:
    MAirBaseTraffic();
    virtual ~MAirBaseTraffic();
    MAirBaseTraffic(const MAirBaseTraffic&) = delete;
    MAirBaseTraffic& operator=(const MAirBaseTraffic&) = delete;

    // One world step, from the air base's update.
    virtual void Step(float dt) = 0;
    // The owner's frame update.
    virtual void FrameUpdate(float dt) {}
    // The "traffic" table of the base's save.
    virtual void Save(cPropertySink& sink) const;
    virtual void Load(cPropertyVisitor& visitor);
    // MT_AIRBASE_APPEARREADYPLANE reached this machine.
    virtual void AppearReadyPlane(MPlane* plane) = 0;
    virtual bool IsReadyPlaneSlotFree() const { return ReadyPlane() == nullptr; }
    // Some listed plane has landed and was told to take off.
    virtual bool IsTakeOffRollActive() const;
    virtual bool IsFirstInLine(MPlane* plane) const = 0;
    void AddPlane(MPlane* plane);
    void RemovePlane(MPlane* plane);
    bool HasPlane(const MPlane* plane) const;
    // Where the plane's take-off run starts, in the owner's frame.
    virtual cVector3 TakeOffStartPoint(MPlane* plane) const = 0;
    // The ground route a plane that came out onto the base follows to the start of its take-off
    // run, in the owner's frame; empty where planes come out on the runway itself (a deck).
    virtual std::vector<cVector3> TaxiRoute(MPlane* plane) const { return {}; }
    virtual bool IsRunwayFree() const = 0;
    // Whether the plane may move on; holdShort, x and z tell where it would hold.
    virtual bool CanMove(MPlane* plane, bool holdShort, float x, float z) const;
    virtual bool IsNearElevator(MPlane* plane) const { return false; }
    virtual bool IsOnElevator(MPlane* plane) const { return false; }
    // Where the plane stands when it appears on the base, in the owner's frame.
    virtual cMatrix4 ParkingFrame(MPlane* plane) const = 0;
    // Where a landing roll ends, in the owner's frame.
    virtual cVector3 LandingEndPoint() const = 0;
    void MarkLanding();
    virtual MAirBase& GetAirBase() const = 0;
    virtual void ApplyElevatorMove(int32_t direction, MPlane* plane, float lag) {}

    MPlane* ReadyPlane() const;
    void SetReadyPlane(MPlane* plane);
    // A listed plane changed its runway: the next step drops the planes of other runways.
    void RequestPurge() { purgeNeeded = true; }
    float LastLandingTime() const { return lastLandingTime; }
    // The listed planes that still exist, in order.
    std::vector<MPlane*> Planes() const;

    // Whether plane a must wait for plane b ahead of it.
    static bool IsBlockedBy(const TrafficPlane& a, const TrafficPlane& b);
    // The shared rule of CanMove: the plane waits for every listed plane it is blocked by, unless
    // that one is blocked by it as well and stands behind it or further off the runway's centre
    // line. runway: null without one (a mutual block then stops neither).
    static bool CanMoveAmong(const TrafficPlane& plane, const std::vector<TrafficPlane>& others,
                             const AirBaseRunway* runway);

protected:
    // Drops the planes that left this base's runway.
    void Purge();
    // The listed planes other than the plane, as the deck rules read them.
    std::vector<TrafficPlane> Others(const MPlane* plane) const;

    std::unique_ptr<cClearingEntityLink> readyPlane;
    bool purgeNeeded = false;
    std::vector<std::unique_ptr<cClearingEntityLink>> planes;
    mutable std::mutex planesLock;
    float lastLandingTime;
};
