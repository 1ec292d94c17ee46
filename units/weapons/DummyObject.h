#pragma once
// Decoys: bomb-type projectiles that are carried and dropped like bombs and, some time after their
// release, open into a real unit that takes over from them (type code 45 and its three kinds):
//   - the kamikaze decoy (47) opens into a one-plane kamikaze squadron flying on with its velocity;
//   - the submarine decoy (48) gets an upward kick at release and opens into a diving submarine,
//     which its carrier counts among its launched units;
//   - the target decoy (46) hangs upright and opens, once it falls fast enough, into a target
//     drogue of the opposing side (MDummyTargetVehicle).
// A decoy opens once, on the host and in single play (clients receive the new unit as any other),
// and flies on as a bomb afterwards until it hits or times out. A decoy that still hangs under its
// carrier never opens.
//
// Every decoy takes an id from a counter that runs 0..250 and wraps; the opened unit carries it as
// "DummyObjectID", and scripts find the unit by it (GetKamikazeByDummy). Decoys are made in the
// world passes' worker jobs, so the counter is atomic.
#include "units/weapons/BombEntity.h"

#include <cstdint>
#include <memory>

class CPropTree;
class MVehicle;
class MVehicleClass;
class MDummyTargetVehicleClass;
class cClearingEntityLink;

namespace DummyObjectIds {
// The ids run 0..kCount - 1.
constexpr int32_t kCount = 251;
// The next id (thread-safe).
int32_t Next();
// Starts the count at 0 again (a new scene; tests).
void Reset();
} // namespace DummyObjectIds

// The three projectile kinds ("DummyKamikazePlane", "DummySubmarine", "DummyTarget" in
// "Bullets"). Each names the vehicle class it opens into; its look is that class's mesh.
class MDummyObjectClass : public MBomb {
public:
    MDummyObjectClass(int32_t tableIndex, const cString& name, int32_t type, const char* classKey,
                      float defaultOpenAfterTime);
    // The bomb's keys, then "OpenAfterTime" and the vehicle class of the kind's class key.
    void Load(const cScriptValue& entry) override;
    // The vehicle class (loaded and prepared on the first request) and its mesh as the decoy's.
    MVehicleClass* OpenClass();

    float openAfterTime = 1.0f;
    int32_t vehicleClassIndex = -1;
    // The vehicle class it opens into, found by its index on the first request (the registry
    // keeps it); tests set it.
    MVehicleClass* openClass = nullptr;

private:
    const char* classKey;
};

class MDummyKamikazePlane : public MDummyObjectClass {
public:
    MDummyKamikazePlane(int32_t tableIndex, const cString& name);
    const char* GetClassName() const override { return "MDummyKamikazePlane"; }
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;
};

class MDummySubmarine : public MDummyObjectClass {
public:
    MDummySubmarine(int32_t tableIndex, const cString& name);
    const char* GetClassName() const override { return "MDummySubmarine"; }
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;
};

class MDummyTarget : public MDummyObjectClass {
public:
    MDummyTarget(int32_t tableIndex, const cString& name);
    const char* GetClassName() const override { return "MDummyTarget"; }
    void Load(const cScriptValue& entry) override;
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;
    // The decoy opens only falling faster than this (m/s).
    float openAtFallingSpeed = 0.0f;
};

// The decoy base (45): the open timer, the id and the opened unit.
class MDummyObjectEntity : public MBombEntity {
public:
    static constexpr int32_t kTypeCode = 45;

    MDummyObjectEntity(int32_t wantedId, int32_t typeCode);
    ~MDummyObjectEntity() override;

    bool IsType(int32_t code) const override { return code == kTypeCode || MBombEntity::IsType(code); }
    // The bomb's lists, then the world's decoys (45) and those of the kind.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // The kind's step before the bomb's, the bomb's flight, then the opening.
    void Advance(float dt) override;
    // The kind's own part of the step before the bomb's flight (the open timer starts at release).
    virtual void BeforeFlight() {}
    // After the flight: the decoy opens once, on the host and in single play, when the kind's
    // conditions hold.
    void AfterFlight();
    // Whether the kind opens now (released, not opened, old enough, ...).
    virtual bool ReadyToOpen() const;
    // Makes the unit the decoy opens into; null when none was made.
    virtual SEntity* Open() = 0;

    // The nearest ancestor that is a vehicle, else the topmost ancestor; null when not carried.
    SEntity* Carrier() const;
    // The simulated game time.
    static float Now();
    const MDummyObjectClass* DecoyClass() const;
    SEntity* Spawned() const;
    void SetTarget(SEntity* unit);
    SEntity* Target() const;

    float openStartTime = -1.0f;
    int32_t dummyObjectID = 0;
    bool opened = false;

protected:
    // The bomb's second phase ends here: the open timer is reset and "dummyid" goes into the
    // script table.
    void ActivateKind() override;
    // Whether this machine decides (single play or host).
    static bool Decides();
    void SetSpawned(SEntity* unit);
    // The carrier's party, skill and owner player, for the kinds that take them.
    void TakeFromCarrier(bool all);
    int32_t skill = 1;

private:
    std::unique_ptr<cClearingEntityLink> target;
    std::unique_ptr<cClearingEntityLink> spawned;
    bool inDecoyLists = false;
};

// The kamikaze decoy (47).
class MDummyKamikazePlaneEntity : public MDummyObjectEntity {
public:
    static constexpr int32_t kTypeCode = 47;
    explicit MDummyKamikazePlaneEntity(int32_t wantedId = 0) : MDummyObjectEntity(wantedId, kTypeCode) {}
    const char* GetClassName() const override { return "DummyKamikazePlane"; }
    void Load() override;
    void BeforeFlight() override;
    SEntity* Open() override;
    // The squadron's creation tree.
    void FillOpenTree(CPropTree& tree, const MVehicleClass& planeClass) const;
};

// The submarine decoy (48).
class MDummySubmarineEntity : public MDummyObjectEntity {
public:
    static constexpr int32_t kTypeCode = 48;
    // The upward kick at release (m/s) and the hit-test pause that follows it (s).
    static constexpr float kReleaseKick = 4.0f;
    static constexpr float kReleaseHitDelay = 0.5f;
    explicit MDummySubmarineEntity(int32_t wantedId = 0);
    ~MDummySubmarineEntity() override;
    const char* GetClassName() const override { return "DummySubmarine"; }
    void Load() override;
    void BeforeFlight() override;
    SEntity* Open() override;
    void FillOpenTree(CPropTree& tree, const MVehicleClass& submarineClass) const;
    SEntity* RecordedCarrier() const;

private:
    std::unique_ptr<cClearingEntityLink> carrier;
};

// The target decoy (46).
class MDummyTargetEntity : public MDummyObjectEntity {
public:
    static constexpr int32_t kTypeCode = 46;
    explicit MDummyTargetEntity(int32_t wantedId = 0) : MDummyObjectEntity(wantedId, kTypeCode) {}
    const char* GetClassName() const override { return "DummyTarget"; }
    void Load() override;
    void BeforeFlight() override;
    // Only falling faster than the class's OpenAtFallingSpeed.
    bool ReadyToOpen() const override;
    SEntity* Open() override;
    void FillOpenTree(CPropTree& tree) const;
};

// The unit stands in for the decoy of the id from now on: it keeps the id (MVehicle's
// dummyObjectId); the decoy (the first of the world's decoys with that id) hands the HUD's
// selection to the unit when the bomb view follows it, and is hidden and, but on a multiplayer
// client, taken out of play. Without such a decoy only the id is kept. (A decoy shows fully or not
// at all, so the unit keeps its own visibility.)
void TakeOverDummyObject(MVehicle& unit, int32_t id);

// Builds units the decoys open into; tests put their own in place of the world's. Null when none
// was made.
struct MDummyOpening {
    // A squadron of the tree's "Type" under the name at the matrix.
    static SEntity* (*createSquadron)(const char* name, const cMatrix4& at, const CPropTree& tree);
    // A unit of the vehicle class under the name at the matrix.
    static SEntity* (*createVehicle)(MVehicleClass& cls, const char* name, const cMatrix4& at, const CPropTree& tree);
};
