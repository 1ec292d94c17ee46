#pragma once
// A copy of a unit's whole command state, carried by the messages that create units on a joining
// machine, at three levels: level 0 (the stance switches, the player command mask, the mode and up
// to two targets), level 1 (also the four weapon-group switches) and level 2 (also the unit kind's
// three switches, its flag and two values). On the wire level 0 is the order-state record of the
// creation messages; level 2 appends eight switch bits and the two values, each quantised to 10
// bits with a zero flag (value A over pi when the flag is set, else over 1; value B over 1).
#include "core/math/Vector3.h"

#include <cstdint>

class cBitReader;
class cBitWriter;
class MGameUnit;
class UnitOrderType;
struct MOrderStateRecord;
struct MOrderStateTarget;
struct OrderTarget;

// One target of the snapshot: its issuer's number and an optional entity and position.
struct MCommandTargetSnapshot {
    // The default issuer, no entity and no position.
    MCommandTargetSnapshot();

    // From an issuer (null: number 0) and a target.
    void Set(const UnitOrderType* issuer, const OrderTarget& target);
    void Write(cBitWriter& writer) const;
    void Read(cBitReader& reader);
    // The entity found by its network id, with the position as its local offset when there is one;
    // without an entity the position as a world point, or the empty target.
    void ToTarget(OrderTarget& out) const;

    void ToRecord(MOrderStateTarget& record) const;
    void FromRecord(const MOrderStateTarget& record);

    int32_t issuerId = 0;
    bool hasEntity = false;
    uint16_t entityId = 0;
    bool hasPosition = false;
    cVector3 position;
};

class MGameUnitSnapshot {
public:
    MGameUnitSnapshot() = default;
    // Takes the command part's state.
    explicit MGameUnitSnapshot(const MGameUnit& unit);
    virtual ~MGameUnitSnapshot() = default;

    // Level 0 on the wire.
    void Write(cBitWriter& writer) const;
    void Read(cBitReader& reader);
    void ToRecord(MOrderStateRecord& record) const;
    void FromRecord(const MOrderStateRecord& record);
    // Clears the queue; with a mode, sets the head's order (and in mode 2 the internal command) from
    // the targets; then the switches and the mask.
    virtual void Apply(MGameUnit& unit) const;

    bool freeFire = false;
    bool freeAttack = false;
    int32_t orderValue = 0;
    // 0 no command, 1 the queue's head, 2 the internal command (3 reads like 2 and sets the head only).
    int32_t mode = 0;
    MCommandTargetSnapshot first;
    MCommandTargetSnapshot second;
};

class MGameUnitSnapshotEx : public MGameUnitSnapshot {
public:
    MGameUnitSnapshotEx() = default;
    explicit MGameUnitSnapshotEx(const MGameUnit& unit);
    // Level 0, then the weapon-group switches.
    void Apply(MGameUnit& unit) const override;

    bool artilleryEnabled = true;
    bool aaEnabled = true;
    bool torpedoEnabled = true;
    bool depthChargeEnabled = true;
};

class MGameUnitSnapshotFull : public MGameUnitSnapshotEx {
public:
    MGameUnitSnapshotFull() = default;
    explicit MGameUnitSnapshotFull(const MGameUnit& unit);
    void Write(cBitWriter& writer) const;
    void Read(cBitReader& reader);
    // Level 1, then the unit kind's switches, flag and values.
    void Apply(MGameUnit& unit) const override;

    bool kindSwitches[3] = {false, false, false};
    bool kindFlag = false;
    float valueA = 0.0f;
    float valueB = 0.0f;
};
