#pragma once
// The carrier's deck traffic: its planes come up from the hangar deck and go down to it on one
// deck elevator. A landed plane that stops on the elevator is taken down and stored; after a short
// wait the elevator brings up the plane that waits to appear (or comes up empty). The host decides
// every move and posts it (MT_MOTHERSHIP_ELEVATOR_MOVE); every machine then runs it.
#include "units/bases/AirBaseTraffic.h"
#include "units/weapons/CargoElevator.h"

class MMothership;

class MMothershipTraffic : public MAirBaseTraffic {
public:
    // exitPoint: where planes leave the elevator, in the carrier's frame; speed (m/s) and depth (m)
    // of the elevator's travel; the elevator's running sound (the traffic takes over the caller's
    // reference; null for none), which plays while the elevator moves.
    MMothershipTraffic(MMothership& carrier, const cVector3& exitPoint, float speed, float depth,
                       cEffect* sound = nullptr);
    ~MMothershipTraffic() override;

    void Step(float dt) override;
    void FrameUpdate(float dt) override;
    void Save(cPropertySink& sink) const override;
    // The base keys, "loadDelay" and "justLiftedUpID"; the carrier hands the elevator its own table.
    void Load(cPropertyVisitor& visitor) override;
    // The carrier's planes appear on the elevator, not through this message.
    void AppearReadyPlane(MPlane* plane) override {}
    bool IsReadyPlaneSlotFree() const override;
    bool IsFirstInLine(MPlane* plane) const override;
    cVector3 TakeOffStartPoint(MPlane* plane) const override;
    bool IsRunwayFree() const override;
    bool CanMove(MPlane* plane, bool holdShort, float x, float z) const override;
    bool IsNearElevator(MPlane* plane) const override;
    bool IsOnElevator(MPlane* plane) const override;
    cMatrix4 ParkingFrame(MPlane* plane) const override;
    cVector3 LandingEndPoint() const override { return exitPoint; }
    MAirBase& GetAirBase() const override;
    // 1 up, 0 down; the plane it carries, or null to move empty; lag: the message's age in ticks.
    void ApplyElevatorMove(int32_t direction, MPlane* plane, float lag) override;

    // The plane's ground point's horizontal distance to the exit point.
    float ElevatorDistance(MPlane& plane) const;
    // No plane may roll onto the elevator while it is away or moving, or while another plane
    // stands within 14 m of it.
    bool ElevatorAreaFree(MPlane* plane) const;
    // The elevator carries a plane, or a listed plane stands on the deck near it.
    bool DeckNearElevatorBusy() const;
    // The elevator moves or carries a plane, or a plane waits to come up.
    bool ElevatorWorkQueued() const;
    MCargoElevator& Elevator() { return elevator; }
    float LoadDelay() const { return loadDelay; }

private:
    // Posts the move to every machine (the host's decision).
    void SendElevatorMove(int32_t direction, MPlane* plane);
    // The point in the carrier's frame.
    cVector3 ToCarrier(const cVector3& world) const;
    // Puts the plane into the hangar below the elevator, as one of the carrier's.
    void PlaceInHangar(MPlane& plane);

    MMothership& carrier;
    cVector3 exitPoint;
    float depth;
    MCargoElevator elevator;
    std::unique_ptr<cClearingEntityLink> justLiftedUp;
    float loadDelay = 0.0f;
    cEffect* elevatorSound = nullptr;
};
