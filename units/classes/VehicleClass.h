#pragma once
// The class object of one unit kind (ship, plane, airfield, shipyard, land vehicle, fort, command
// building, decoy target), built on the first request for its index from its entry of the script
// table "VehicleClass", read, prepared once and then shared by every unit of the class. The
// registry holds one reference; every unit that keeps the class holds one more.
//
// The kinds come in three families: the ship kinds under MShipClass, the plane kinds under
// MPlaneClass (units/classes/PlaneClass.h) and the others directly under MVehicleClass. A class object knows the kind
// it was built for and answers its type id, its IsKindOf list, its category and its class name from the kind table, so
// a kind whose own class is not built yet is still a class of that kind (with only the common part read). The family
// bases are never built without a kind.
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "render/Texture.h"
#include "units/FragileClass.h"
#include "units/ReconClass.h"
#include "units/classes/CameraPositionList.h"
#include "units/classes/PlatformDef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MVehicleModelClass;
class MShipClass;
class SEntity;
class cEffectDef;
class cSoundResource;
class cTexture;

// The 22 kinds, in the order in which a class entry's "Type" is matched.
enum class VehicleKind : int32_t {
    None = -1,
    Destroyer,
    Cruiser,
    LandingShip,
    Cargo,
    BattleShip,
    Submarine,
    TorpedoBoat,
    MotherShip,
    ReconPlane,
    SmallReconPlane,
    LargeReconPlane,
    Fighter,
    DiveBomber,
    TorpedoBomber,
    Kamikaze,
    LevelBomber,
    AirField,
    Shipyard,
    LandVehicle,
    LandFort,
    CommandBuilding,
    DummyTargetVehicle,
    Count
};

enum class VehicleFamily : int32_t { Ship, Plane, Direct };

struct VehicleKindInfo {
    // The entry's "Type" text, matched without case.
    const char* type;
    const char* className;
    VehicleFamily family;
    int32_t typeId;
    int32_t category;
    // The type ids IsKindOf answers true for; unused places are -1.
    int32_t kindOf[5];
};

// The kind table's row; null for None or a value outside the table.
const VehicleKindInfo* GetVehicleKindInfo(VehicleKind kind);
// The first kind whose "Type" equals the text without case; None for none (and for null).
VehicleKind FindVehicleKind(const char* type);

// One weapon of an equipment: the mount class put on a platform, its ammunition and reload time.
struct MEquipmentItem {
    int32_t platform = 0;
    int32_t mountClass = 0;
    int32_t ammunition = 0;
    float reloadTime = 30.0f;
};
using MEquipment = std::vector<MEquipmentItem>;

// A flag slot of a unit: its size and the texture that replaces the party's flag.
struct MFlagSlot {
    float sizeHorizontal = 0.0f;
    float sizeVertical = 0.0f;
    cString forcedTexture;
    // Counted; null without a forced texture.
    cTexture* texture = nullptr;
};

struct MMovieCameraPositions {
    CameraPositionList positions;
    // Per text: the position numbers (0-based) of slots 1, 2, ...
    std::map<std::string, std::vector<int32_t>> snittPositions;
};

// The sound effects of "SoundEfx", in the order of their keys.
enum class VehicleSoundEffect : int32_t {
    Engine,
    ContinuousFire,
    DeadMeat,
    Wind,
    TooFast,
    Propeller,
    BowWave,
    Elevator,
    SonarPing,
    Count
};

class MVehicleClass : public MFragileClass {
public:
    // The special role of the "BomberPilot" class.
    static constexpr int32_t kRoleBomberPilot = 34;

    explicit MVehicleClass(VehicleKind kind = VehicleKind::None);
    // A class of no kind with its index and name set, as a test or a tool makes it.
    MVehicleClass(int32_t classIndex, const cString& name);
    ~MVehicleClass() override;

    // Reads the common part of every class from its entry; each kind's own reader runs this
    // first.
    void LoadClass(const cScriptValue& entry) override;
    // The kind's class name; empty for a class of no kind.
    const char* GetClassName() const override;
    // Once: loads the model (the enemy variant when asked), reads its points and prepares the
    // weapon platforms.
    void Prepare(bool enemyVariant) override;
    bool IsKindOf(int32_t typeId) const override;
    int32_t GetTypeId() const override;
    // The "camera" and "slot" point sets of the model: the film camera frames and the platforms'
    // mount matrices.
    void InitModelPoints() override;
    // A new unit of this class with the given network id (a received creation message's unit id);
    // the kinds build their own units.
    virtual std::unique_ptr<SEntity> CreateInstance(uint16_t netId);
    // A new unit of the class for a scene's generator, not yet in the world; null for the kinds
    // that make none (the world owns what it returns once it is placed).
    virtual SEntity* CreateUnit() { return nullptr; }
    virtual bool HasLandingShips() const { return false; }
    // The unit category (UnitCategory).
    virtual int32_t GetCategory() const;
    // This class as a ship class, null for the other kinds: the ship asks for it every step.
    virtual const MShipClass* AsShipClass() const { return nullptr; }
    // The effect a vehicle of the class shows when it is blown apart (its "ExplosionEfx"), null
    // for the kinds that have none; the class keeps the reference.
    virtual cEffectDef* ExplosionEffect() const { return nullptr; }
    // The class's destruction handler: told of a decorative model of the class (a landing
    // troop's vehicle) that was just blown apart, before the model leaves the world. Nothing for
    // the kinds that leave nothing behind.
    virtual void OnModelDestroyed(SEntity& model) const {}

    // The class of the decorative model of this vehicle, built on the first request from this
    // class's "VehicleClass" entry and the same object afterwards; never null.
    MVehicleModelClass* GetVehicleModelClass();

    // How many units one order of the class brings: a squadron of 3 planes, else 1.
    int32_t GetDefaultCount() const;
    int32_t GetEquipmentCount() const { return static_cast<int32_t>(equipments.size()); }
    // The equipment of the 1-based number; an out-of-range number other than 0 gives the default
    // equipment when that is valid. Null otherwise.
    const MEquipment* GetEquipment(int32_t number) const;
    // The name of the mount class of the chosen equipment's first item; empty without one.
    cString GetEquipmentName(int32_t number) const;
    // The platform definition of a number, or null.
    MPlatformDef* GetPlatform(int32_t number) const;

    VehicleKind Kind() const { return kind; }
    int32_t ClassIndex() const { return classIndex; }
    void SetClassIndex(int32_t index) { classIndex = index; }
    const cString& TypeName() const { return typeName; }
    void SetTypeName(const cString& text) { typeName = text; }
    int32_t EngineCount() const { return engineCount; }
    void SetEngineCount(int32_t count) { engineCount = count; }

    float width = 0.0f;
    float length = 0.0f;
    float height = 0.0f;
    float totalHeight = 0.0f;
    float mass = 0.0f;
    cRefPtr<cTexture> icon;
    // Counted; null without "CockpitMesh".
    cSceneGeometryResource* cockpitModel = nullptr;
    cVector3 cockpitCameraPos;
    int32_t specialRole = 0;
    int32_t catapultLaunchedClass = -1;
    int32_t catapultEquipment = 0;
    int32_t catapultLaunchStock = 0;
    int32_t catapultMaxLaunchedPlanes = 0;
    // Counted.
    cEffectDef* soundEffects[static_cast<int32_t>(VehicleSoundEffect::Count)] = {};
    cSoundResource* ambientSound = nullptr;
    int32_t cost = 0;
    // By platform number; counted, slots may be null.
    std::vector<MPlatformDef*> platforms;
    std::vector<std::vector<int32_t>> gunDelayGroups;
    std::vector<MEquipment> equipments;
    // 1-based, 0 none.
    int32_t defaultEquipment = 0;
    float reconModifierSquared = 0.0f;
    // Null without "ReconClass".
    cRefPtr<ReconClass> reconClass;
    std::unique_ptr<MMovieCameraPositions> movieCameraPositions;
    bool repairable = false;
    std::vector<MFlagSlot> flagSlots;

protected:
    // The family's answers for a class of no kind.
    virtual int32_t FamilyTypeId() const { return 5; }
    virtual bool FamilyIsKindOf(int32_t typeId) const { return typeId == 4 || typeId == 5; }

private:
    void ReadSoundEffects(const cScriptValue& table);
    void ReadPlatforms(const cScriptValue& table);
    void ReadEquipments(const cScriptValue& table);
    void ReadMovieCameraPositions(const cScriptValue& table);
    void ReadFlags(const cScriptValue& table);

    VehicleKind kind;
    int32_t classIndex = 0;
    cString typeName;
    int32_t engineCount = 0;
};

// A new class object of the kind (reference count 1): the kind's own class where one is built,
// else the plain family class built for the kind. Null for None.
MVehicleClass* CreateVehicleClassOfKind(VehicleKind kind);

// True when the entity is a level bomber (16) or a large recon plane (22).
bool IsEntityType16Or22(const SEntity* entity);
bool IsNotEntityType16Or22(const SEntity* entity);
