#pragma once
// The aircraft carrier: a ship that carries an air-base part (scene slots and stock, its messages
// and failures, its step and its "_airBase" save), its runway on the deck's "runwaycenter", its deck
// camera, its deck traffic with the elevator that moves its "elevator_2" node, and its creation
// message.
#include "core/math/Matrix4.h"
#include "units/bases/AirBase.h"
#include "units/naval/Ship.h"

class c3dNode;
class MMothershipCreateMsg;

class MMothership : public MShip, public MAirBaseCarrier {
public:
    static constexpr int32_t kTypeCode = 9;

    explicit MMothership(bool lowRange = true, int32_t wantedId = 0);
    ~MMothership() override;

    MAirBase& AirBasePart() override { return airBase; }
    // The elevator's move, the failure messages, then the air-base messages, then the ship's.
    bool HandleMessage(const MNetEntMsg& message) override;
    // The ship's repair, and the deck and the hangars work again.
    bool RepairAll() override;
    // The ship's, then the runway from the class and the air-base part from the scene or the save.
    void Load() override;
    // The ship's, then "_airBase" and an empty "_motherShip".
    void Save(cPropertySink& visitor) const override;
    // The ship's step, then the air base's.
    void Step(float dt) override;
    // The ship's frame update, then the deck traffic's (the elevator moves).
    void Update(float dt) override;
    // MT_MOTHERSHIP_CREATE: the ship's creation message, then the air base's record.
    void AnnounceUnitTo(PlayerRecord* player) override;
    void FillCreateMessage(MMothershipCreateMsg& message) const;
    // "attackmove" is refused, "launchairstrike" taken; -1 for any other (the ship decides).
    static int32_t OrderAnswer(const char* name);
    // The class's deck camera frame (the origin without a carrier class).
    cMatrix4 DeckCameraFrame() const;
    // The model's "elevator_2", null without one.
    c3dNode* ElevatorNode() const { return elevatorNode; }
    // Turning under way (rudder beyond 0.05, faster than 1 m/s) while the deck is at work: the
    // elevator has work or planes are in the landing pattern.
    bool IsDeckBusyWhileTurning() const;
    static bool DeckBusyWhileTurning(float rudder, float forwardSpeed, bool elevatorWork, bool landing);
    // The elevator at its rest place lowered by depth along its own up axis.
    void SetElevatorDepth(float depth);

private:
    mutable MAirBase airBase{this};
    c3dNode* elevatorNode = nullptr;
    cMatrix4 elevatorRest;
};
