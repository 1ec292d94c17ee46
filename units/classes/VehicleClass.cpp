#include "units/classes/VehicleClass.h"
#include "units/classes/ShipClass.h"

#include "core/DebugLog.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "gui/core/GuiManager.h"
#include "media/SoundContainer.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/ClassRegistries.h"
#include "units/buildings/CommandBuildingClass.h"
#include "units/classes/AirfieldClass.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/LandFortClass.h"
#include "units/classes/LandVehicleClass.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipyardClass.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/devices/DeviceClass.h"
#include "units/weapons/DummyTargetVehicle.h"
#include "world/entity/GameEntity.h"

#include <array>
#include <cstring>

namespace {

constexpr VehicleKindInfo kKinds[] = {
    {"Destroyer", "MDestroyer", VehicleFamily::Ship, 7, 1, {4, 5, 6, 7, -1}},
    {"Cruiser", "MCruiser", VehicleFamily::Ship, 10, 4, {4, 5, 6, 10, -1}},
    {"LandingShip", "MLandingShip", VehicleFamily::Ship, 12, 6, {4, 5, 6, 12, -1}},
    {"Cargo", "MCargo", VehicleFamily::Ship, 11, 5, {4, 5, 6, 11, -1}},
    {"BattleShip", "MBattleship", VehicleFamily::Ship, 13, 3, {4, 5, 6, 13, -1}},
    {"Submarine", "MSubmarine", VehicleFamily::Ship, 8, 13, {4, 5, 6, 8, -1}},
    {"TorpedoBoat", "MTorpedoBoat", VehicleFamily::Ship, 14, 2, {4, 5, 6, 14, -1}},
    {"MotherShip", "MMothership", VehicleFamily::Ship, 9, 0, {4, 5, 6, 9, -1}},
    {"ReconPlane", "MReconPlane", VehicleFamily::Plane, 20, 11, {4, 5, 15, 20, -1}},
    {"SmallReconPlane", "MSmallReconPlane", VehicleFamily::Plane, 21, 11, {4, 5, 15, 20, 21}},
    {"LargeReconPlane", "MLargeReconPlane", VehicleFamily::Plane, 22, 11, {4, 5, 15, 20, 22}},
    {"Fighter", "MPlaneFighter", VehicleFamily::Plane, 19, 10, {4, 5, 15, 19, -1}},
    {"DiveBomber", "MPlaneDiveBomber", VehicleFamily::Plane, 18, 8, {4, 5, 15, 18, -1}},
    {"TorpedoBomber", "MPlaneTorpedoBomber", VehicleFamily::Plane, 17, 9, {4, 5, 15, 17, -1}},
    {"Kamikaze", "MPlaneKamikaze", VehicleFamily::Plane, 23, 12, {4, 5, 15, 23, -1}},
    {"LevelBomber", "MPlaneBomber", VehicleFamily::Plane, 16, 7, {4, 5, 15, 16, -1}},
    {"AirField", "MAirfield", VehicleFamily::Direct, 69, 16, {4, 5, 69, -1, -1}},
    {"Shipyard", "MShipyard", VehicleFamily::Direct, 70, 17, {4, 5, 70, -1, -1}},
    {"LandVehicle", "MLandVehicle", VehicleFamily::Direct, 25, 14, {4, 5, 25, -1, -1}},
    {"LandFort", "MLandFort", VehicleFamily::Direct, 27, 15, {4, 5, 27, -1, -1}},
    {"CommandBuilding", "MCommandBuilding", VehicleFamily::Direct, 28, 15, {4, 5, 27, 28, -1}},
    {"DummyTargetVehicle", "MDummyTarget", VehicleFamily::Direct, 53, 19, {4, 5, 53, -1, -1}},
};
static_assert(std::size(kKinds) == static_cast<size_t>(VehicleKind::Count));

// Keys that address slots ("Platforms", "Positions", "Flags", the slots of "SnittPositions") above
// this are refused: a unit has a handful of each, and a damaged table must not size the arrays.
constexpr int32_t kMaxSlotKey = 255;

constexpr const char* kSoundEffectKeys[] = {"EngineSoundEfx", "ContFireEfx",  "DeadMeatEfx", "WindEfx",  "TooFastEfx",
                                            "HajoCsavarEfx",  "OrrHullamEfx", "ElevatorEfx", "SonarPing"};
static_assert(std::size(kSoundEffectKeys) == static_cast<size_t>(VehicleSoundEffect::Count));

cString ReadText(const cScriptValue& entry, const char* key, const char* defaultText = "") {
    cString text;
    entry.Field(key).ToStringOr(text, defaultText);
    return text;
}

// A present key converted with Lua truth, else the default.
bool ReadBool(const cScriptValue& entry, const char* key, bool defaultValue) {
    const cScriptValue value = entry.Field(key);
    return value.IsNil() || value.IsInvalid() ? defaultValue : value.ToBool();
}

// A slot key: a whole number within base .. kMaxSlotKey; false (with a log line) for any other.
bool ReadSlotKey(const cScriptValue& key, int32_t base, const char* what, int32_t& out) {
    if (key.IsNumber() && key.GetWholeNumber(out) && out >= base && out <= kMaxSlotKey) return true;
    if (key.IsNumber())
        DebugPrintLine("VehicleClass: %s key %g is outside %d..%d; skipped", what, static_cast<double>(key.ToFloat()),
                       base, kMaxSlotKey);
    else
        DebugPrintLine("VehicleClass: %s key is not a number; skipped", what);
    return false;
}

// The two angles of a range: both read when either is present (a missing one reads 0).
void ReadAngleRange(const cScriptValue& table, const char* minKey, const char* maxKey, float& minAngle,
                    float& maxAngle) {
    const cScriptValue minValue = table.Field(minKey);
    const cScriptValue maxValue = table.Field(maxKey);
    if (minValue.IsNil() && maxValue.IsNil()) return;
    minAngle = minValue.ToFloat();
    maxAngle = maxValue.ToFloat();
}

MFiringWindow ReadWindow(const cScriptValue& value) {
    MFiringWindow window;
    window.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
    const cScriptValue noFire = value.Field("Nofire");
    if (!noFire.IsNil() && noFire.ToBool()) window.flags = MFiringWindow::kOpen;
    window.minHorz = value.Field("MinHorzAngle").ToFloat();
    window.maxHorz = value.Field("MaxHorzAngle").ToFloat();
    window.minVert = value.Field("MinVertAngle").ToFloat();
    window.maxVert = value.Field("MaxVertAngle").ToFloat();
    // Elevation limits between 20 and 45 degrees are lifted just above 45, and a window a hair
    // wider than half the circle is narrowed to it.
    if (window.maxVert > 0.34906587f && window.maxVert < 0.7853982f) window.maxVert = 0.78714347f;
    const float width = window.maxHorz - window.minHorz;
    if (width > 3.1415927f && width < 3.1425927f) window.maxHorz -= 0.001f;
    return window;
}

MPlatformDef* ReadPlatform(int32_t number, const cScriptValue& value) {
    auto* platform = new MPlatformDef();
    platform->platformNumber = number;
    platform->pilotFires = ReadBool(value, "PilotFires", false);
    if (platform->pilotFires) platform->forwardAim = value.Field("ForwardAim").ToFloat();
    platform->usesBayDoor = ReadBool(value, "UseBayDoor", false);
    platform->mainPlatform = ReadBool(value, "MainPlatform", false);
    platform->name = ReadText(value, "Name");
    const cScriptValue guns = value.Field("Gun");
    if (guns.IsTable()) {
        cScriptValue key, gun;
        for (bool more = guns.First(key, gun); more; more = guns.Next(key, gun))
            platform->gunList.push_back(gun.ToInt());
    }
    const cScriptValue defaultGun = value.Field("DefaultGun");
    if (!defaultGun.IsNil())
        platform->defaultGun = defaultGun.ToInt();
    else
        platform->defaultGun = platform->gunList.empty() ? -1 : platform->gunList.front();
    for (const int32_t gun : platform->gunList)
        platform->AdoptMountClass(CreateDeviceClass(gun, true));
    if (platform->defaultGun >= 0) platform->AdoptMountClass(CreateDeviceClass(platform->defaultGun, true));

    const cScriptValue windows = value.Field("Windows");
    if (windows.IsTable()) {
        cScriptValue key, window;
        int32_t read = 0;
        for (bool more = windows.First(key, window); more; more = windows.Next(key, window)) {
            if (!window.IsTable()) continue;
            // Each window searches and splits the ones before it: a platform's few sectors cost
            // nothing, a table of thousands would stall the class's load.
            if (++read > MPlatformDef::kMaxWindowEntries) {
                DebugPrintLine("Platform %d: more than %d firing windows; the rest is not read", number,
                               MPlatformDef::kMaxWindowEntries);
                break;
            }
            platform->AddWindow(ReadWindow(window));
        }
    }
    const cScriptValue follow = value.Field("DirectorFollowPlatforms");
    if (follow.IsTable()) {
        cScriptValue key, other;
        for (bool more = follow.First(key, other); more; more = follow.Next(key, other))
            platform->followList.push_back(other.ToInt());
    }
    const cScriptValue rest = value.Field("RestAngles");
    if (!rest.IsNil()) {
        platform->restHorzAngle = rest.Index(1).ToFloat();
        const cScriptValue vertical = rest.Index(2);
        if (!vertical.IsNil()) platform->restVertAngle = vertical.ToFloat();
    }
    return platform;
}

MEquipmentItem ReadEquipmentItem(const cScriptValue& key, const cScriptValue& value) {
    MEquipmentItem item;
    item.platform = key.IsNumber() ? key.ToInt() : 0;
    if (value.IsNumber()) {
        item.mountClass = value.ToInt();
        item.ammunition = 1;
    } else if (value.Index(1).IsNil()) {
        item.mountClass = value.Field("Platform").ToInt();
        item.ammunition = value.Field("Ammo").ToInt();
        item.reloadTime = value.Field("ReloadTime").ToFloatOr(30.0f);
    } else {
        item.mountClass = value.Index(1).ToInt();
        item.ammunition = value.Index(2).ToInt();
        item.reloadTime = value.Index(3).ToFloatOr(30.0f);
    }
    return item;
}

// The frame of a three-point set: forward P2 - P0, up (P2 - P0) x (P1 - P0), placed at P0, made
// orthonormal keeping the forward axis.
cMatrix4 PointSetFrame(const MAux& points) {
    return FrameFromModelPoints(points.points[0], points.points[1], points.points[2]);
}

} // namespace

const VehicleKindInfo* GetVehicleKindInfo(VehicleKind kind) {
    const auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < static_cast<int32_t>(VehicleKind::Count) ? &kKinds[i] : nullptr;
}

VehicleKind FindVehicleKind(const char* type) {
    if (!type) return VehicleKind::None;
    const cString text(type);
    for (int32_t i = 0; i < static_cast<int32_t>(VehicleKind::Count); ++i)
        if (text.EqualsNoCase(kKinds[i].type)) return static_cast<VehicleKind>(i);
    return VehicleKind::None;
}

MVehicleClass::MVehicleClass(VehicleKind kind) : kind(kind) {}

MVehicleClass::MVehicleClass(int32_t classIndex, const cString& name)
    : kind(VehicleKind::None), classIndex(classIndex) {
    SetName(name);
}

MVehicleClass::~MVehicleClass() {
    for (MFlagSlot& slot : flagSlots)
        ReleaseRef(slot.texture);
    for (MPlatformDef*& platform : platforms)
        ReleaseRef(platform);
    ReleaseRef(cockpitModel);
    for (cEffectDef*& effect : soundEffects)
        ReleaseRef(effect);
    ReleaseRef(ambientSound);
}

const char* MVehicleClass::GetClassName() const {
    const VehicleKindInfo* info = GetVehicleKindInfo(kind);
    return info ? info->className : "";
}

bool MVehicleClass::IsKindOf(int32_t typeId) const {
    const VehicleKindInfo* info = GetVehicleKindInfo(kind);
    if (!info) return FamilyIsKindOf(typeId);
    for (const int32_t id : info->kindOf)
        if (id >= 0 && id == typeId) return true;
    return false;
}

int32_t MVehicleClass::GetTypeId() const {
    const VehicleKindInfo* info = GetVehicleKindInfo(kind);
    return info ? info->typeId : FamilyTypeId();
}

int32_t MVehicleClass::GetCategory() const {
    const VehicleKindInfo* info = GetVehicleKindInfo(kind);
    return info ? info->category : 19;
}

MVehicleModelClass* MVehicleClass::GetVehicleModelClass() {
    return GetVehicleModelClassRegistry()->GetByDescriptor(this, "VehicleClass", classIndex, Name());
}

std::unique_ptr<SEntity> MVehicleClass::CreateInstance(uint16_t netId) {
    // Network ids are the low range of the entity ids.
    return std::make_unique<SGameEntity>(true, static_cast<int32_t>(netId));
}

const MEquipment* MVehicleClass::GetEquipment(int32_t number) const {
    const int32_t count = GetEquipmentCount();
    if (number >= 1 && number <= count) return &equipments[static_cast<size_t>(number - 1)];
    if (number != 0 && defaultEquipment >= 1 && defaultEquipment <= count)
        return &equipments[static_cast<size_t>(defaultEquipment - 1)];
    return nullptr;
}

cString MVehicleClass::GetEquipmentName(int32_t number) const {
    const MEquipment* equipment = GetEquipment(number);
    if (!equipment || equipment->empty()) return cString();
    // The mount class is built when it is not yet; its name is its entry's "Name".
    const int32_t mountClass = equipment->front().mountClass;
    if (!CreateDeviceClass(mountClass, false)) return cString();
    cScriptContext* context = GetGameScriptContext();
    return context ? ReadText(context->Globals().Field("DeviceClass").Index(mountClass), "Name") : cString();
}

MPlatformDef* MVehicleClass::GetPlatform(int32_t number) const {
    return number >= 0 && number < static_cast<int32_t>(platforms.size()) ? platforms[static_cast<size_t>(number)]
                                                                          : nullptr;
}

void MVehicleClass::LoadClass(const cScriptValue& entry) {
    MFragileClass::LoadClass(entry);
    if (cGuiManager* gui = GetGuiManager())
        icon.Attach(gui->GetTextureByName(ReadText(entry, "SMIcon", "gui\\units\\b25.tga")));
    width = entry.Field("Width").ToFloatOr(0.0f);
    length = entry.Field("Length").ToFloatOr(0.0f);
    height = entry.Field("Height").ToFloatOr(0.0f);
    totalHeight = entry.Field("TotalHeight").ToFloatOr(height);
    mass = entry.Field("Mass").ToFloatOr(1.0f);

    const cScriptValue catapult = entry.Field("Catapult");
    if (catapult.IsTable()) {
        catapultLaunchedClass = catapult.Field("LaunchedClass").ToIntOr(-1);
        catapultLaunchStock = catapult.Field("LaunchStock").ToIntOr(0);
        catapultMaxLaunchedPlanes = catapult.Field("MaxLaunchedPlanes").ToIntOr(0);
        catapultEquipment = catapult.Field("Equipment").ToIntOr(0);
    } else {
        catapultLaunchedClass = -1;
        catapultLaunchStock = 0;
        catapultMaxLaunchedPlanes = 0;
    }

    const cString cockpitMesh = ReadText(entry, "CockpitMesh");
    if (cockpitMesh.Length() != 0) {
        ReleaseRef(cockpitModel);
        cockpitModel = ToResource(cockpitMesh);
    }
    cockpitCameraPos = entry.Field("CockpitCameraPos").GetVector3Or(cVector3{});
    specialRole = ReadText(entry, "SpecRole").EqualsNoCase("BomberPilot") ? kRoleBomberPilot : 0;

    const cScriptValue sounds = entry.Field("SoundEfx");
    if (sounds.IsTable()) ReadSoundEffects(sounds);
    cost = entry.Field("Cost").ToIntOr(0);

    const cScriptValue platformTable = entry.Field("Platforms");
    if (platformTable.IsTable()) ReadPlatforms(platformTable);

    const cScriptValue groups = entry.Field("GunDelayGroups");
    if (groups.IsTable()) {
        cScriptValue key, group;
        for (bool more = groups.First(key, group); more; more = groups.Next(key, group)) {
            if (!group.IsTable()) continue;
            std::vector<int32_t>& members = gunDelayGroups.emplace_back();
            cScriptValue innerKey, member;
            for (bool inner = group.First(innerKey, member); inner; inner = group.Next(innerKey, member))
                members.push_back(member.ToInt());
        }
    }

    defaultEquipment = entry.Field("DefaultEquipment").ToIntOr(0);
    const cScriptValue equipmentTable = entry.Field("Equipments");
    if (equipmentTable.IsTable()) ReadEquipments(equipmentTable);

    const float reconModifier = entry.Field("ReconModifier").ToFloatOr(1.0f);
    reconModifierSquared = reconModifier * reconModifier;
    const cScriptValue recon = entry.Field("ReconClass");
    if (!recon.IsNil() && !recon.IsInvalid()) reconClass = GetReconClass(recon.ToInt());

    const cScriptValue cameras = entry.Field("MovieCameraPositions");
    if (cameras.IsTable())
        ReadMovieCameraPositions(cameras);
    else
        movieCameraPositions.reset();

    repairable = ReadBool(entry, "Repair", true);
    const cScriptValue flags = entry.Field("Flags");
    if (flags.IsTable()) ReadFlags(flags);
}

void MVehicleClass::ReadSoundEffects(const cScriptValue& table) {
    for (size_t i = 0; i < std::size(kSoundEffectKeys); ++i) {
        int32_t id = 0;
        if (!table.Field(kSoundEffectKeys[i]).GetWholeNumber(id)) continue;
        cEffectDef* effect = GetEffectById(id, true);
        ReleaseRef(soundEffects[i]);
        soundEffects[i] = effect;
    }
    const cScriptValue ambient = table.Field("Ambient");
    cSoundContainer* sounds = cSoundContainer::Instance();
    if (ambient.IsString() && sounds) {
        cRefPtr<cSoundResource> found = sounds->Find(cString(ambient.ToString()));
        ReleaseRef(ambientSound);
        ambientSound = found.Detach();
    }
}

void MVehicleClass::ReadPlatforms(const cScriptValue& table) {
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        int32_t number = 0;
        if (!ReadSlotKey(key, 0, "Platforms", number)) continue;
        MPlatformDef* platform = ReadPlatform(number, value);
        if (static_cast<int32_t>(platforms.size()) <= number)
            platforms.resize(static_cast<size_t>(number) + 1, nullptr);
        ReleaseRef(platforms[static_cast<size_t>(number)]);
        platforms[static_cast<size_t>(number)] = platform;
    }
}

void MVehicleClass::ReadEquipments(const cScriptValue& table) {
    for (int32_t n = 1;; ++n) {
        const cScriptValue equipment = table.Index(n);
        if (equipment.IsNil() || equipment.IsInvalid()) break;
        MEquipment& items = equipments.emplace_back();
        cScriptValue key, value;
        for (bool more = equipment.First(key, value); more; more = equipment.Next(key, value))
            items.push_back(ReadEquipmentItem(key, value));
    }
}

void MVehicleClass::ReadMovieCameraPositions(const cScriptValue& table) {
    movieCameraPositions = std::make_unique<MMovieCameraPositions>();
    CameraPositionList& records = movieCameraPositions->positions;
    const cScriptValue positions = table.Field("Positions");
    if (positions.IsTable()) {
        cScriptValue key, value;
        for (bool more = positions.First(key, value); more; more = positions.Next(key, value)) {
            int32_t number = 0;
            if (!ReadSlotKey(key, 1, "Positions", number) || !value.IsTable()) continue;
            MMovieCameraPosition record;
            record.present = true;
            const cScriptValue pure = value.Field("PureSnitt");
            record.pureSnitt = pure.IsBool() && pure.ToBool();
            if (!record.pureSnitt) {
                record.name = ReadText(value, "Name");
                ReadAngleRange(value, "MinHorzAngle", "MaxHorzAngle", record.minHorzAngle, record.maxHorzAngle);
                ReadAngleRange(value, "MinVertAngle", "MaxVertAngle", record.minVertAngle, record.maxVertAngle);
            }
            if (MMovieCameraPosition* slot = records.At(number - 1)) *slot = record;
        }
    }
    const cScriptValue snitts = table.Field("SnittPositions");
    if (snitts.IsTable()) {
        cScriptValue key, value;
        for (bool more = snitts.First(key, value); more; more = snitts.Next(key, value)) {
            if (!key.IsString()) continue;
            const std::string name(key.ToString());
            std::vector<int32_t> slots;
            cScriptValue slotKey, position;
            for (bool inner = value.First(slotKey, position); inner; inner = value.Next(slotKey, position)) {
                int32_t slot = 0;
                if (!ReadSlotKey(slotKey, 1, "SnittPositions", slot)) continue;
                if (static_cast<int32_t>(slots.size()) < slot) slots.resize(static_cast<size_t>(slot), 0);
                slots[static_cast<size_t>(slot - 1)] = position.ToInt() - 1;
            }
            movieCameraPositions->snittPositions[name] = std::move(slots);
        }
    }
}

void MVehicleClass::ReadFlags(const cScriptValue& table) {
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        int32_t number = 0;
        if (!ReadSlotKey(key, 1, "Flags", number)) continue;
        if (static_cast<int32_t>(flagSlots.size()) < number) flagSlots.resize(static_cast<size_t>(number));
        MFlagSlot& slot = flagSlots[static_cast<size_t>(number - 1)];
        slot.sizeHorizontal = value.Field("SizeHorizontal").ToFloatOr(2.5f);
        slot.sizeVertical = value.Field("SizeVertical").ToFloatOr(1.5f);
        slot.forcedTexture = ReadText(value, "ForcedTexture");
        if (slot.forcedTexture.Length() != 0) {
            cRenderer* renderer = cRenderer::Instance();
            cTexture* texture = renderer ? renderer->GetTexture(slot.forcedTexture) : nullptr;
            ReleaseRef(slot.texture);
            slot.texture = texture;
        }
    }
}

void MVehicleClass::Prepare(bool enemyVariant) {
    if (IsPrepared()) return;
    MFragileClass::Prepare(enemyVariant);
    for (MPlatformDef* platform : platforms)
        if (platform) platform->PreparePlatform();
}

void MVehicleClass::InitModelPoints() {
    MFragileClass::InitModelPoints();
    const cSceneGeometryResource* model = Model();
    if (!model) return;

    int32_t highestCamera = -1;
    for (const MAux* points : model->AuxObjects()) {
        if (!points || std::strcmp(points->identifier.CStr(), "camera") != 0 || points->points.size() < 3) continue;
        const int32_t i = points->index - 1;
        if (i < 0) continue;
        if (i > highestCamera) highestCamera = i;
        if (movieCameraPositions && i < static_cast<int32_t>(movieCameraPositions->positions.size()))
            movieCameraPositions->positions[static_cast<size_t>(i)].frame = PointSetFrame(*points);
    }
    if (movieCameraPositions && (highestCamera < 0 || movieCameraPositions->positions.empty()))
        movieCameraPositions.reset();

    for (MPlatformDef* platform : platforms) {
        if (!platform) continue;
        const MAux* slot = model->GetAux("slot", platform->platformNumber);
        if (slot && slot->points.size() >= 3) platform->mountMatrix = PointSetFrame(*slot);
    }
}

MVehicleClass* CreateVehicleClassOfKind(VehicleKind kind) {
    const VehicleKindInfo* info = GetVehicleKindInfo(kind);
    if (!info) return nullptr;
    // The kinds whose own class exists are built here; the others are the plain family class
    // built for the kind, which reads the common part of the entry.
    switch (kind) {
    case VehicleKind::Cruiser:
        return new MCruiserClass();
    case VehicleKind::LandFort:
        return new MLandFortClass();
    case VehicleKind::CommandBuilding:
        return new MCommandBuildingClass();
    case VehicleKind::LandVehicle:
        return new MLandVehicleClass();
    case VehicleKind::Shipyard:
        return new MShipyardClass();
    case VehicleKind::AirField:
        return new MAirfieldClass();
    case VehicleKind::DummyTargetVehicle:
        return new MDummyTargetVehicleClass();
    default:
        break;
    }
    switch (info->family) {
    case VehicleFamily::Ship:
        return CreateShipClassOfKind(kind);
    case VehicleFamily::Plane:
        return new MPlaneClass(kind);
    case VehicleFamily::Direct:
        break;
    }
    return new MVehicleClass(kind);
}

bool IsEntityType16Or22(const SEntity* entity) {
    return entity && (entity->IsType(16) || entity->IsType(22));
}

bool IsNotEntityType16Or22(const SEntity* entity) {
    return !IsEntityType16Or22(entity);
}

int32_t MVehicleClass::GetDefaultCount() const {
    const VehicleKindInfo* info = GetVehicleKindInfo(kind);
    return info && info->family == VehicleFamily::Plane ? 3 : 1;
}
