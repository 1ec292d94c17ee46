#pragma once
// A kind of figure that leaves a landing ship (one entry of a landing-troop class's "Classes"):
// foot soldiers of a soldier class or vehicles of a vehicle class, how often the kind is chosen,
// how many may be out at once, how they line up on deck, whether they attack or defend, how often
// they fire and which fake explosions burst around them. Soldiers also name the animations they
// play running, firing, dying and standing.
#include "core/String.h"
#include "units/traffic/FakeExplosion.h"

#include <cstdint>
#include <memory>
#include <vector>

class MSceneObjectClass;
class cScriptValue;

class LandingTroopType {
public:
    // The three member lists of a landing: soldier attackers, soldier defenders, vehicles.
    static constexpr int32_t kAttackers = 0;
    static constexpr int32_t kDefenders = 1;
    static constexpr int32_t kVehicles = 2;

    // Reads "Weight", "FireChance", "Damage", "MinDistance", "MaxDistance", "MaxEntity",
    // "MininRow", "MaxinRow", "Defence", "OutingDelay" and every value of a "FakeEffects" table.
    LandingTroopType(MSceneObjectClass* classRecord, const cScriptValue& entry);
    virtual ~LandingTroopType();
    LandingTroopType(const LandingTroopType&) = delete;
    LandingTroopType& operator=(const LandingTroopType&) = delete;

    int32_t Category() const { return !isSoldier ? kVehicles : (defence ? kDefenders : kAttackers); }

    MSceneObjectClass* classRecord = nullptr;
    std::vector<std::unique_ptr<FakeExplosion>> fakeEffects;
    float weight = 0.0f;
    float fireChance = 0.0f;
    // What the death of one figure does to the ship that landed it.
    float damage = 5.0f;
    float minDistance = 5.0f;
    float maxDistance = 10.0f;
    float outingDelay = 1.5f;
    int32_t maxEntity = 20;
    int32_t minInRow = 1;
    int32_t maxInRow = 2;
    bool isSoldier = false;
    bool defence = false;
};

class SoldierTroopType : public LandingTroopType {
public:
    // The base keys, then the texts of "AnimRun", "AnimFire", "AnimDie" and "AnimIdle".
    SoldierTroopType(MSceneObjectClass* classRecord, const cScriptValue& entry);

    std::vector<cString> animRun;
    std::vector<cString> animFire;
    std::vector<cString> animDie;
    std::vector<cString> animIdle;
};

class VehicleTroopType : public LandingTroopType {
public:
    VehicleTroopType(MSceneObjectClass* classRecord, const cScriptValue& entry);
};

// The troop type of a "Classes" entry by its "Type" (case aside): "Soldier" of the soldier class
// "ClassName", "Vehicle" of the vehicle class "ClassId"; null for any other kind.
std::unique_ptr<LandingTroopType> ReadLandingTroopType(const cScriptValue& entry);
