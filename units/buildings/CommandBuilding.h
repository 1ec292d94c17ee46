#pragma once
// Minimal: a command building's party, landing range and landing points with their reservations,
// and its lock; it lacks capture, levels, owners, inferior units and the scene's set-up.
//
// A building that rules an island; other parties' ships storm it by putting landing ships into
// the water that run for its landing points.
#include "core/RecursiveLock.h"
#include "core/math/Vector3.h"
#include "units/Vehicle.h"

#include <cstdint>
#include <vector>

class WorldOperator;

// A place on the beach where one landing ship lands; reserved for the ship that runs for it. The
// building's own record of a landing point: the scene's marker entity of that place is the
// `LandingPoint` class of world/scene.
class MLandingPointRecord {
public:
    MLandingPointRecord(int32_t id, const cVector3& position) : id(id), position(position) {}
    int32_t Id() const { return id; }
    const cVector3& Position() const { return position; }
    // The unit that reserved the point, or null (also once that unit went).
    SEntity* GetAssignedUnit() const;
    void Assign(SEntity* unit);

private:
    int32_t id = 0;
    cVector3 position;
    uint16_t assignedId = 0;
};

class MCommandBuilding : public MVehicle {
public:
    static constexpr int32_t kTypeCode = 28;
    // The range kind within which ships put landing ships into the water.
    static constexpr int32_t kLandingRange = 2;

    MCommandBuilding();
    bool IsType(int32_t code) const override { return code == kTypeCode || MVehicle::IsType(code); }
    // The game entity's list, then the command buildings'.
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // The nearest command building of another party whose range of the kind reaches the point.
    // error tells why none was found: 3 none in the world, 2 only the party's own, 1 others but
    // none in range; 0 with a building.
    static MCommandBuilding* FindInRange(const WorldOperator& world, const cVector3& point, int32_t party, int32_t kind,
                                         int32_t& error);
    // The range of the kind (only the landing range is kept); 0 for any other.
    float GetRange(int32_t kind) const { return kind == kLandingRange ? landingRange : 0.0f; }
    // The first landing point no unit holds, in list order, or null.
    MLandingPointRecord* TakeFreeLandingPoint();
    // Held while landing points are chosen and reserved.
    cRecursiveLock& Lock() { return lock; }

    float landingRange = 0.0f;
    std::vector<MLandingPointRecord> landingPoints;

private:
    cRecursiveLock lock;
    bool inBuildingList = false;
};
