#pragma once
// The ship classes: the ship family base MShipClass with the ship keys of a "VehicleClass" entry,
// its turning values, the buoyancy points built from the model's "deckline" and "bottomline" and
// the model's other ship points; and the kinds' classes built on it (destroyer, cargo ship,
// battleship, torpedo boat, submarine, mothership, landing ship). The deck traffic and idle lists
// are not read yet.
//
// A class whose handling, hull or model data cannot float a ship is refused: it logs why, reports
// false from Validate and makes no unit.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "units/classes/VehicleClass.h"
#include "units/traffic/TrafficParams.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MShip;
class ZoneGroup;
class cEffectDef;

// One sample point of the hull (ship frame: x across, y up, z towards the bow).
struct ShipBuoyancyPoint {
    // Buoyancy per metre of immersion at full draught.
    float weight = 0.0f;
    float waterline = 0.0f;
    float deck = 0.0f;
    float keel = 0.0f;
    // deck - keel.
    float depth = 0.0f;
    // waterline - keel.
    float draught = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The height of a polyline (points sorted by z) at z: linear between its points, constant beyond
// its ends; a pair of equal z is skipped. 0 for an empty polyline.
float ProfileHeightAt(const std::vector<cVector3>& sorted, float z);

// One camouflage of a class.
struct ShipCamo {
    std::vector<std::pair<cString, cString>> textureRemaps;
    bool hasGunColor = false;
    std::array<float, 4> gunColor{};
};

// One damage state of "HoD".
struct ShipDamageState {
    std::vector<int32_t> flag;
    std::vector<int32_t> smoke;
    std::vector<int32_t> idle;
};

// A counted effect definition.
using EffectRef = cRefPtr<cEffectDef>;

class MShipClass : public MVehicleClass {
public:
    static constexpr int32_t kDamageStates = 20;
    // The wash points a ship animates.
    static constexpr int32_t kMaxWashPoints = 4;

    explicit MShipClass(VehicleKind kind);
    ~MShipClass() override;

    // The vehicle part, then every ship key in order.
    void LoadClass(const cScriptValue& entry) override;
    // False when MaxRotAngle or MaxRotAngleChangeRatio is not positive, or when the hull or model
    // data was refused; otherwise derives turnDistance and turnTime.
    bool Validate() override;
    // The vehicle's points, the model's objects, the buoyancy points and the ship points.
    void InitModelPoints() override;
    float GetUnderwaterArmour() const { return underwaterArmour; }
    // Hits below the waterline meet the ship's underwater armour, not the class's "Armour".
    float GetArmour() const override { return underwaterArmour; }
    bool HasLandingShips() const override { return landingShipClass != nullptr && landingShipAmount != 0; }
    const MShipClass* AsShipClass() const override { return this; }
    cEffectDef* ExplosionEffect() const override { return explosionEffect.Get(); }
    // A new unit of the class placed nowhere yet; null for a refused class.
    SEntity* CreateUnit() override;
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;

    // Appends two records per segment ("Hull.Segments") from the two polylines.
    void BuildBuoyancyPoints(std::vector<cVector3> deck, std::vector<cVector3> keel, float waterLineRatio);
    // Every named object of the class model, in the model's order.
    void CollectModelObjects();

    // The turn-rate multiplier over the speed ratio x (the navigator's turn multipliers).
    float GetTurnMultiplier(float x) const;
    // MaxRotAngle / multiplier(|s|) x s x rudder x factor, with s = speed / MaxSpeed (0 when
    // MaxSpeed is 0).
    float GetTurnRate(float rudder, float speed, float factor) const;
    float GetTurnRadius() const;
    float GetTurnRadiusAt(float x) const;
    bool IsSmallCraft() const;
    // A small craft fast enough to outrun a torpedo: no torpedo is wasted on it.
    static constexpr float kTorpedoOutrunSpeed = 8.938947f;
    bool IsFastSmallCraft() const { return IsSmallCraft() && maxSpeed >= kTorpedoOutrunSpeed; }
    bool HasKamikazeDamage() const { return kamikazeDamage > 0.0f || kamikazeBlastDamage > 0.0f; }
    // False for a class refused at load, model or validation.
    bool IsUsable() const { return usable; }

    // The kind's entity; the kinds without an entity class of their own make a plain ship of
    // their type code.
    virtual MShip* MakeShip(int32_t wantedId);

    // Handling.
    float maxRotAngle = 0.0f;
    float maxRotAngleChangeRatio = 0.0f;
    float maxSpeed = 0.0f;
    float maxAccel = 0.0f;
    float retardation = 0.0f;
    float collisionMaxSpeedDamage = 0.0f;
    float kamikazeDamage = 0.0f;
    float kamikazeBlastDamage = 0.0f;
    float kamikazeBlastRange = 0.0f;
    float rotorSpdTurnDiff = 0.0f;
    float rotorSpd = 15.0f;
    EffectRef deathEffect;
    EffectRef explosionEffect;
    float underwaterArmour = 0.0f;
    float damageThreshold = 100.0f;
    // The captain camera.
    float captainCameraHeight = 10.0f;
    float cameraDistanceFront = 0.0f;
    float cameraDistanceSide = 0.0f;
    float cameraDistanceVertical = 0.0f;
    float cameraMinHeight = 10.0f;
    // Death and water.
    float damageToDeath = -1.0f;
    float timeToDeath = -1.0f;
    float pumpTimeToEmpty = -1.0f;
    float waterForceMultiplier = 1.0f;
    EffectRef bowParticle;
    EffectRef bowWave;
    EffectRef waveStern;
    EffectRef rotorParticle;
    int32_t damageSmokeMaxNumber = 0;
    std::vector<EffectRef> damageSmokeEffects;
    std::array<ShipDamageState, kDamageStates> damageStates{};
    std::vector<int32_t> explosionTypes;
    EffectRef smokeEffect;
    // The fixed effects 61 (propeller wash) and 74 (sinking bubbles).
    EffectRef washEffect;
    EffectRef bubbleEffect;
    float waterLineRatio = 0.0f;
    int32_t hullSegments = 0;
    // Camouflage by index; entries may be empty.
    std::vector<std::unique_ptr<ShipCamo>> camos;
    int32_t lsClassId = 0;
    std::array<cVector3, 8> lsPoints{};
    // 1 / "LSReload".
    float lsReloadRate = 0.0f;
    // Counted; a landing-ship class (type 12) or null.
    MVehicleClass* landingShipClass = nullptr;
    int32_t landingShipAmount = 0;
    int32_t landingShipCoolDown = 60;
    float fireDamagePerFireTick = 0.0f;
    int32_t maxTorpedoStock = 0;
    std::vector<int32_t> damagedSlots;
    std::vector<int32_t> damagedFunnels;
    std::vector<int32_t> damagedFlags;
    std::vector<int32_t> innerExplosionIds;
    std::vector<EffectRef> innerExplosionEffects;
    std::vector<EffectRef> structuralDamageEffects;
    float hackShipRotationAdd = 0.0f;
    float hackShipHeightAdd = 0.0f;
    float capturePower = 10.0f;
    // Avoid-zone depth classes: the general one and depth levels 0 to 3 (set by the kinds).
    int32_t avoidZoneGeneral = 0;
    std::array<int32_t, 4> avoidZoneLevels{};
    // The AI map's zone group of depth class i (0 the general one, 1 to 4 the depth levels 0 to 3;
    // clamped), and that of the last; null while the map has no groups.
    ZoneGroup* GetAiMapLayer(int32_t i) const;
    ZoneGroup* GetDeepestAiMapLayer() const { return GetAiMapLayer(4); }
    // Derived by Validate.
    float turnDistance = 0.0f;
    float turnTime = 0.0f;

    // Model points.
    std::vector<const class cSceneResource*> modelObjects;
    std::vector<ShipBuoyancyPoint> buoyancyPoints;
    std::vector<cVector3> debarkationPoints;
    std::array<cMatrix4, 2> bowWaveFrames{};
    std::array<cVector3, 2> bowWaveOrigins{};
    std::array<cVector3, 2> bowWaveEdges{};
    std::array<cVector3, 2> wavePoints{};
    cVector3 shipCenter;
    std::array<cVector3, 2> sternWavePoints{};
    struct Funnel {
        cVector3 position;
        int32_t number = 0;
    };
    std::vector<Funnel> funnelPoints;
    std::vector<cVector3> washPoints;
    std::vector<cVector3> explosionPoints;
    std::vector<std::vector<cVector3>> deckPaths;
    std::vector<cMatrix4> deckIdleFrames;
    // "Traffic": the deck processions, each over the deck path of its index ("pathID" minus 1).
    struct DeckTraffic {
        TrafficParams params;
        int32_t pathIndex = 0;
    };
    std::vector<DeckTraffic> deckTraffic;
    // "Idle": what may stand at each idle position (its templates and anims), in position order.
    std::vector<TrafficParams> idleCrew;
    // Reads "Traffic" and "Idle" of the class's entry: each list in index order up to its first
    // entry that is not a table.
    void ReadDeckTraffic(const cScriptValue& entry);

protected:
    int32_t FamilyTypeId() const override { return 6; }
    bool FamilyIsKindOf(int32_t typeId) const override { return typeId == 4 || typeId == 5 || typeId == 6; }
    // Refuses the class with a log line naming it and the reason.
    void Refuse(const char* reason);
    // Copies the kind's row of the avoid-zone depth block: [1] general, [2] the four levels.
    void TakeAvoidZoneRow(int32_t row);

private:
    void ReadEffects(const cScriptValue& entry);
    void ReadLists(const cScriptValue& entry);
    void ReadCamos(const cScriptValue& entry);
    void ReadLandingShips(const cScriptValue& entry);

    bool usable = true;
};

// The destroyer's class (type 7): the ship keys and the destroyer row of the avoid-zone depths.
class MDestroyer : public MShipClass {
public:
    MDestroyer() : MShipClass(VehicleKind::Destroyer) {}
    void LoadClass(const cScriptValue& entry) override;
    MShip* MakeShip(int32_t wantedId) override;
};

// The cargo ship's class (type 11): "SubType" Junk or TroopTransport.
class MCargo : public MShipClass {
public:
    MCargo() : MShipClass(VehicleKind::Cargo) {}
    void LoadClass(const cScriptValue& entry) override;
    // A cargo ship (MCargoShip): it checks for buildings to capture while it lies idle.
    MShip* MakeShip(int32_t wantedId) override;
    bool junk = false;
    bool troopTransport = false;
};

// The battleship's class (type 13): "Battlecruiser".
class MBattleship : public MShipClass {
public:
    MBattleship() : MShipClass(VehicleKind::BattleShip) {}
    void LoadClass(const cScriptValue& entry) override;
    bool battlecruiser = false;
};

// The torpedo boat's class (type 14): its turbo, "TurboTime" seconds of "TurboStrength" times the
// thrust, recharged in "TurboRechargingTime" seconds.
class MTorpedoBoat : public MShipClass {
public:
    static constexpr float kDefaultTurboTime = 10.0f;
    static constexpr float kDefaultTurboStrength = 3.0f;
    static constexpr float kDefaultTurboRechargeTime = 10.0f;
    MTorpedoBoat() : MShipClass(VehicleKind::TorpedoBoat) {}
    void LoadClass(const cScriptValue& entry) override;
    MShip* MakeShip(int32_t wantedId) override;
    float turboTime = kDefaultTurboTime;
    float turboStrength = kDefaultTurboStrength;
    float turboRechargeTime = kDefaultTurboRechargeTime;
};

// The submarine's class (type 8): [1] general, [2] .. [5] the four depth levels.
class MSubmarineClass : public MShipClass {
public:
    MSubmarineClass() : MShipClass(VehicleKind::Submarine) {}
    void LoadClass(const cScriptValue& entry) override;
    MShip* MakeShip(int32_t wantedId) override;

    // The periscope wake's effect id (-1: none).
    int32_t periscopeWave = -1;
    // Depths (positive down) of levels 1..3; a negative one takes the tuning's.
    float periscopeDepth = -1.0f;
    float swimDepth2 = -1.0f;
    float swimDepth3 = -1.0f;
    float periscopeMoveRange = 10.0f;
    float upDownStopTime = 5.0f;
    float upSpeed = 1.2f;
    float downSpeed = 1.2f;
    float upDownAccel = 0.25f;
    float upDownRotation = 0.034906585f;
    float airRunOutTime = 120.0f;
    float airReloadTime = 5.0f;
};

// The aircraft carrier's class (type 9).
class MMothershipClass : public MShipClass {
public:
    MMothershipClass() : MShipClass(VehicleKind::MotherShip) {}
    // The ship's keys, then the deck runway's size, "CarrierEscort", "MaxLandingPlanesOnBoard" and
    // "DeckCamera".
    void LoadClass(const cScriptValue& entry) override;
    // The ship's points, then the deck's: "runwaycenter" and "liftexitpoint" (at the runway's
    // height).
    void InitModelPoints() override;
    MShip* MakeShip(int32_t wantedId) override;
    float runwayWidth = 0.0f;
    float runwayLength = 0.0f;
    // An escort carrier: the map and the HUD give it its own icon.
    bool carrierEscort = false;
    int32_t maxLandingPlanesOnBoard = 4;
    // RotX(-VertAngle) x RotY(-HorzAngle) at "Position"; the origin without a "DeckCamera".
    cMatrix4 deckCamera;
    // The centre of the deck runway and where planes leave the elevator, in the carrier's frame.
    cVector3 runwayCenter{};
    cVector3 liftExitPoint{};
};

// The landing ship's class (type 12): "BigLandingShip" picks the large row.
class MLandingShipClass : public MShipClass {
public:
    MLandingShipClass() : MShipClass(VehicleKind::LandingShip) {}
    void LoadClass(const cScriptValue& entry) override;
    MShip* MakeShip(int32_t wantedId) override;
    // For this kind: whether the ship may land troops (a rocket ship may not).
    bool HasLandingShips() const override { return !rocketer; }
    bool bigLandingShip = false;
    bool rocketer = false;
    // Damage per second to the building it lies open at, before the building's armour.
    int32_t landedDamage = 0;
    // Capture power for its party while it lies open at a building.
    int32_t landedCapturePower = 0;
    // Entry of the scripts' "LandingTroopClass" table: the troops it lands.
    int32_t landingTroopType = 1;
    // "SubType" "LCVP", "LSM" (exact case) or anything else.
    bool isLcvp = false;
    bool isLsm = false;
    bool isOtherSubType = true;
};

// The class of a ship kind (reference count 1): the kind's own class, or the plain ship class.
MShipClass* CreateShipClassOfKind(VehicleKind kind);
