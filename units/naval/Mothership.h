#pragma once
// Minimal: the aircraft carrier as a ship that carries an air-base part: scene slots and stock, its
// messages and failures, its step and its "_airBase" save, a runway at the ship's origin, its
// elevator node and its creation message; no deck camera, deck points ("liftexitpoint",
// "runwaycenter") or deck traffic yet.
#include "core/math/Matrix4.h"
#include "units/AirBase.h"
#include "units/Ship.h"

class c3dNode;
class MMothershipCreateMsg;

class MMothership : public MShip, public MAirBaseCarrier {
public:
    static constexpr int32_t kTypeCode = 9;

    explicit MMothership(bool lowRange = true, int32_t wantedId = 0);
    ~MMothership() override;

    MAirBase& AirBasePart() override { return airBase; }
    // The failure messages, then the air-base messages, then the ship's.
    bool HandleMessage(const MNetEntMsg& message) override;
    // The ship's, then the runway from the class and the air-base part from the scene or the save.
    void Load() override;
    // The ship's, then "_airBase" and an empty "_motherShip".
    void Save(cPropertySink& visitor) const override;
    // The ship's step, then the air base's.
    void Step(float dt) override;
    // MT_MOTHERSHIP_CREATE: the ship's creation message, then the air base's record.
    void AnnounceUnitTo(PlayerRecord* player) override;
    void FillCreateMessage(MMothershipCreateMsg& message) const;
    // "attackmove" is refused, "launchairstrike" taken; -1 for any other (the ship decides).
    static int32_t OrderAnswer(const char* name);
    // The model's "elevator_2", null without one.
    c3dNode* ElevatorNode() const { return elevatorNode; }
    // The elevator at its rest place lowered by depth along its own up axis.
    void SetElevatorDepth(float depth);

private:
    mutable MAirBase airBase{this};
    c3dNode* elevatorNode = nullptr;
    cMatrix4 elevatorRest;
};
