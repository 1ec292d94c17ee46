#include "units/naval/Shipyard.h"

#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/WaterEnvironment.h"
#include "net/messages/ShipMsgs.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/ground/LandFort.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/net/NetEntity.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kShipType = 6;
constexpr int32_t kPlaneType = 15;

const CPropTree* Numbered(const CPropTree& tree, const char* prefix, int32_t n) {
    char key[32];
    std::snprintf(key, sizeof(key), "%s %d", prefix, n);
    return PropRead::Table(tree, key);
}

uint16_t IdOf(SEntity* entity) {
    return entity ? static_cast<uint16_t>(entity->Id()) : 0;
}

SEntity* SceneEntity(const WorldOperator* world, const cString& name) {
    if (name.Length() == 0) return nullptr;
    if (!world && g_World) world = g_World->worldObjects.get();
    return FindEntityInLists(world, name.CStr());
}

// The saved reference of an entity field: the entity's id, 0 for none or one that does not resolve.
uint16_t SavedEntity(const cScriptValue& value) {
    void* entity = nullptr;
    value.ReadInto(cTypedRef::Entity(&entity));
    return IdOf(static_cast<SEntity*>(entity));
}

} // namespace

std::vector<cString> SplitNameList(const char* text, char separator) {
    std::vector<cString> names;
    if (!text) return names;
    std::string piece;
    bool quoted = false;
    const auto flush = [&]() {
        if (!piece.empty()) names.push_back(cString(piece.c_str()));
        piece.clear();
    };
    for (const char* c = text; *c; ++c) {
        if (*c == '"') quoted = !quoted;
        if (*c == separator && !quoted) {
            flush();
            continue;
        }
        piece += *c;
    }
    flush();
    return names;
}

MShipyard::MShipyard(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
    creator = [this](MVehicleClass& vehicleClass, const cString& name, const cMatrix4& frame,
                     const CPropTree& properties) { return CreateUnitInWorld(vehicleClass, name, frame, properties); };
}

MShipyard::~MShipyard() {
    for (const ShipyardSlot& slot : slots)
        if (SEntity* unit = slot.entity ? GetObjectById(slot.entity) : nullptr)
            GetLinkRegistry()->ReleaseIfLinked(unit, this);
    gameUnitPart.reset();
}

bool MShipyard::IsType(int32_t code) const {
    if (code == 0 || code == 1 || code == 2 || code == 4 || code == 5 || code == type || code == kTypeCode) return true;
    return MVehicle::IsType(code);
}

void MShipyard::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (world) world->JoinTypeList(kTypeCode, this);
}

void MShipyard::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (world) world->LeaveTypeList(kTypeCode, this);
}

const char* MShipyard::GetGuiName() const {
    if (guiName.Length() != 0) return guiName.CStr();
    const MVehicleClass* cls = VehicleClass();
    return cls ? cls->Name().CStr() : MVehicle::GetGuiName();
}

cCommandObject* MShipyard::GetCommandObject() {
    return gameUnitPart.get();
}

bool MShipyard::AcceptsOrder(const char* orderName, const SEntity* target) const {
    if (!target || !orderName) return false;
    for (const char* name : {"settarget", "clearorders", "cleartarget"})
        if (std::strcmp(orderName, name) == 0) return true;
    return MVehicle::AcceptsOrder(orderName, target);
}

void MShipyard::ExecuteOrder(const char* orderName, SEntity* target) {
    if (!orderName || !gameUnitPart) return;
    if (std::strcmp(orderName, "settarget") == 0)
        gameUnitPart->SetFireTarget(target, true);
    else if (std::strcmp(orderName, "clearorders") == 0 || std::strcmp(orderName, "cleartarget") == 0)
        gameUnitPart->SetFireTarget(nullptr, true);
}

void MShipyard::Activate() {
    if (!gameUnitPart) gameUnitPart = std::make_unique<MWeaponGameUnit>(this, true, GetUpdateCallback());
    MVehicle::Activate();
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    if (!tree) return;
    ArmFromScene();
    SetUpManagerCamera(*tree);
    SetSkillLevel(GetSkill());
    MarkStockClassesUsed(*tree);
    ReadStockAndSlots(*tree);
}

void MShipyard::MarkStockClassesUsed(const CPropTree& properties) {
    const int32_t side = PropRead::Int(properties, "Party");
    char key[32];
    for (int32_t n = 1; n <= 20; ++n) {
        std::snprintf(key, sizeof key, "Stock %d", n);
        const CPropTree* stock = PropRead::Table(properties, key);
        if (!stock) continue;
        const int32_t type = PropRead::Int(*stock, "Type");
        // A scene file's stock may name anything; only real class indices are kept.
        if (type == 0 || !cIdReplacementTable::IsValidClass(type)) continue;
        MarkVehicleClassUsed(type, side);
        if (MSceneLoader* loader = GetSceneLoader()) loader->AddUsedClass(type);
    }
}

void MShipyard::CreateWeaponDirector() {
    if (directorBot) return;
    directorBot = std::make_unique<MUnitHelperBot>(this);
    directorBot->SetSkillLevel(skillLevel);
}

void MShipyard::ArmFromScene() {
    if (const MVehicleClass* cls = VehicleClass()) {
        const MEquipment* equipment = cls->GetEquipment(0);
        CreatePlatforms(equipment ? *equipment : MEquipment{}, true, nullptr);
    }
    if (!IsSessionClient()) CreateWeaponDirector();
}

void MShipyard::SetSkillLevel(int32_t level) {
    MVehicle::SetSkillLevel(level);
    if (!deadMeat && directorBot) directorBot->SetSkillLevel(level);
}

void MShipyard::SetUpManagerCamera(const CPropTree& properties) {
    const cMatrix4& m = GetWorldMatrix();
    cVector3 position;
    cVector3{-30.0f, 50.0f, -100.0f}.Transform(m, position);
    cVector3 lookAt = m.Translation();
    if (SEntity* marker = SceneEntity(world, PropRead::Text(properties, "ManagerCameraPos")))
        position = marker->GetWorldPosition();
    if (SEntity* marker = SceneEntity(world, PropRead::Text(properties, "ManagerLookAtPos")))
        lookAt = marker->GetWorldPosition();
    if ((lookAt - position).LengthSquared() < 1.0f) position.x += 1.0f;
    const cMatrix4& inverse = GetInverseWorldMatrix();
    cVector3 localPosition;
    cVector3 localLookAt;
    position.Transform(inverse, localPosition);
    lookAt.Transform(inverse, localLookAt);
    managerCamera = cMatrix4{};
    const cVector3 forward = localLookAt - localPosition;
    managerCamera.SetAxis(2, forward);
    managerCamera.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeForward(managerCamera);
    managerCamera.SetTranslation(localPosition);
}

void MShipyard::ReadStockAndSlots(const CPropTree& properties) {
    stock.clear();
    for (int32_t n = 1; n <= kMaxStockEntries; ++n) {
        const CPropTree* entry = Numbered(properties, "Stock", n);
        if (!entry) continue;
        const int32_t count = PropRead::Int(*entry, "Count");
        const int32_t classIndex = PropRead::Int(*entry, "Type");
        MVehicleClass* vehicleClass = count != 0 && classIndex > 0 ? GetVehicleClass(classIndex, true) : nullptr;
        if (!vehicleClass) continue;
        const cString names = PropRead::Text(*entry, "Names");
        stock.push_back({vehicleClass, count, SplitNameList(names.CStr(), ','), 0});
    }
    int32_t count = PropRead::Int(properties, "NumSlots");
    if (count < 0 || count > kMaxSlots) {
        DebugPrintf("Shipyard %s: NumSlots %d held within 0..%d", GetName(), count, kMaxSlots);
        count = std::clamp(count, 0, kMaxSlots);
    }
    slots.assign(static_cast<size_t>(count), ShipyardSlot{});
}

void MShipyard::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    if (!source) return;
    if (source->Kind() == SEntityPropertySource::kKindSaved) {
        ReadSaved(GetSaveTable().Field("_shipyard"));
    } else if (source->Kind() == SEntityPropertySource::kKindTree && source->Tree()) {
        ReadHangarsAndSlots(*source->Tree());
    }
}

void MShipyard::ReadHangarsAndSlots(const CPropTree& properties) {
    hangars.clear();
    for (int32_t n = 1; n <= kMaxHangars; ++n) {
        const CPropTree* entry = Numbered(properties, "Hangar", n);
        const cString object = entry ? PropRead::Text(*entry, "Object") : cString();
        const cString path = entry ? PropRead::Text(*entry, "Path") : cString();
        if (object.Length() == 0 && path.Length() == 0) break;
        ShipyardHangar hangar;
        if (SEntity* building = SceneEntity(world, object)) {
            hangar.object = IdOf(building);
            // The building shares the yard's side and hit points and reports its destruction to
            // the yard, which is lost with its last hangar.
            if (auto* fort = dynamic_cast<MLandFort*>(building)) {
                const float ownMax = maxHP;
                const float ownHp = hp;
                fort->SetGroup(this, -1);
                // A building not yet given its hit points leaves the yard's own.
                if (!(fort->maxHP > 0.0f)) {
                    maxHP = ownMax;
                    SetHP(ownHp);
                }
            }
        }
        if (SEntity* carrier = SceneEntity(world, path); carrier && GetEntityPath(carrier)) hangar.path = IdOf(carrier);
        hangars.push_back(hangar);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const CPropTree* entry = Numbered(properties, "Slot", static_cast<int32_t>(i) + 1);
        if (!entry) continue;
        ShipyardSlot& slot = slots[i];
        const CPropValue* unitValue = entry->Find("Unit");
        auto* unit =
            unitValue && unitValue->Type() == kPropRef ? SceneEntity(world, PropRead::Text(*entry, "Unit")) : nullptr;
        auto* vehicle = dynamic_cast<MVehicle*>(unit);
        MVehicleClass* chosen = nullptr;
        if (vehicle && vehicle->VehicleClass()) {
            slot.state = ShipyardSlotState::Launched;
            slot.vehicleClass = chosen = vehicle->VehicleClass();
            slot.entity = IdOf(vehicle);
            slot.equIdx = 0;
            Watch(slot.entity);
        } else if (const int32_t classIndex = PropRead::Int(*entry, "UnitClass"); classIndex > 0) {
            chosen = GetVehicleClass(classIndex, true);
            if (!chosen) continue;
            slot.state = ShipyardSlotState::Chosen;
            slot.vehicleClass = chosen;
            slot.equIdx = PropRead::Int(*entry, "UnitEquipment");
        }
        for (ShipyardStockEntry& entry2 : stock)
            if (chosen && entry2.vehicleClass == chosen) {
                entry2.count = std::max(entry2.count - 1, 0);
                break;
            }
    }
}

void MShipyard::AddStock(int32_t classIndex, int32_t count, const char* names) {
    for (ShipyardStockEntry& entry : stock)
        if (entry.vehicleClass && entry.vehicleClass->ClassIndex() == classIndex) {
            entry.count += count;
            return;
        }
    MVehicleClass* vehicleClass = GetVehicleClass(classIndex, true);
    if (!vehicleClass) return;
    stock.push_back({vehicleClass, count, SplitNameList(names, ','), 0});
}

void MShipyard::RemoveStock(int32_t classIndex, int32_t count) {
    for (ShipyardStockEntry& entry : stock)
        if (entry.vehicleClass && entry.vehicleClass->ClassIndex() == classIndex) {
            entry.count = count < entry.count ? entry.count - count : 0;
            return;
        }
}

int32_t MShipyard::GetAvailableCount(int32_t classIndex) const {
    int32_t total = 0;
    for (const ShipyardStockEntry& entry : stock)
        if (entry.vehicleClass && entry.vehicleClass->ClassIndex() == classIndex) total += entry.count;
    for (const ShipyardSlot& slot : slots)
        if (slot.state == ShipyardSlotState::Chosen && slot.vehicleClass &&
            slot.vehicleClass->ClassIndex() == classIndex)
            ++total;
    return total;
}

int32_t MShipyard::CountEmptySlots() const {
    return static_cast<int32_t>(std::count_if(
        slots.begin(), slots.end(), [](const ShipyardSlot& s) { return s.state == ShipyardSlotState::Empty; }));
}

bool MShipyard::IsHangarLiving(const ShipyardHangar& hangar) const {
    const SEntity* building = hangar.object ? GetObjectById(hangar.object) : nullptr;
    return building && building->active && !building->deadMeat && !building->removalPending && !building->frozen;
}

ShipyardSlot MShipyard::GetSlot(int32_t index) const {
    return ValidSlot(index) ? slots[static_cast<size_t>(index)] : ShipyardSlot{};
}

ShipyardStockEntry MShipyard::GetStockEntry(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(stock.size()) ? stock[static_cast<size_t>(index)]
                                                                    : ShipyardStockEntry{};
}

SEntity* MShipyard::GetFirstLivingHangarObject() const {
    for (const ShipyardHangar& hangar : hangars)
        if (IsHangarLiving(hangar)) return GetObjectById(hangar.object);
    return nullptr;
}

void MShipyard::CollectLivingHangars(std::vector<ShipyardHangar>& list) const {
    for (const ShipyardHangar& hangar : hangars)
        if (IsHangarLiving(hangar)) list.push_back(hangar);
}

cVector3 MShipyard::PickAimPoint(const cVector3&, const cVector3&, float, float, float, float) {
    std::vector<ShipyardHangar> living;
    CollectLivingHangars(living);
    if (living.empty()) return cVector3{};
    size_t pick = 0;
    if (living.size() >= 2)
        pick = std::min(static_cast<size_t>(RandomFloat(1, 0.0f, static_cast<float>(living.size() - 1))),
                        living.size() - 1);
    SEntity* building = GetObjectById(living[pick].object);
    cVector3 local;
    TransformPoint(local, building->GetWorldPosition(), GetInverseWorldMatrix());
    return local;
}

int32_t MShipyard::FindFreeHangar() const {
    for (size_t i = 0; i < hangars.size(); ++i)
        if (!hangars[i].entity && IsHangarLiving(hangars[i])) return static_cast<int32_t>(i);
    return -1;
}

bool MShipyard::LaunchPoints(const ShipyardHangar& hangar, cVector3& p0, cVector3& p1) const {
    SEntity* carrier = hangar.path ? GetObjectById(hangar.path) : nullptr;
    const PathBase* path = carrier ? GetEntityPath(carrier) : nullptr;
    if (!path || path->GetPointCount() < 2) return false;
    p0 = path->GetWorldPoint(0);
    p1 = path->GetWorldPoint(1);
    return true;
}

bool MShipyard::HandleMessage(const MNetEntMsg& message) {
    if (const auto* change = dynamic_cast<const MShipyardChangeSlotClassMsg*>(&message)) {
        ChangeSlotClass(static_cast<int32_t>(change->slot), change->flag);
        if (ValidSlot(static_cast<int32_t>(change->slot))) MNetEntity::SendUpdate(this, message);
        return true;
    }
    if (const auto* change = dynamic_cast<const MShipyardChangeSlotEquipmentMsg*>(&message)) {
        ChangeSlotEquipment(static_cast<int32_t>(change->slot), change->flag);
        if (ValidSlot(static_cast<int32_t>(change->slot))) MNetEntity::SendUpdate(this, message);
        return true;
    }
    if (const auto* launch = dynamic_cast<const MShipyardLaunchSlotMsg*>(&message)) {
        LaunchSlot(static_cast<int32_t>(launch->slot), launch->flag);
        if (ValidSlot(static_cast<int32_t>(launch->slot))) MNetEntity::SendUpdate(this, message);
        return true;
    }
    if (const auto* spawn = dynamic_cast<const MShipyardSpawnMsg*>(&message)) {
        OnSpawn(static_cast<int32_t>(spawn->slot), static_cast<int32_t>(spawn->value), spawn->spawnedId);
        return true;
    }
    return MVehicle::HandleMessage(message);
}

void MShipyard::ChangeSlotClass(int32_t index, bool forward) {
    // Slot indices from the network are checked against the yard's own.
    if (!ValidSlot(index)) return;
    ShipyardSlot& slot = slots[static_cast<size_t>(index)];
    // Only a slot that holds no unit yet may change its class.
    if (slot.state != ShipyardSlotState::Empty && slot.state != ShipyardSlotState::Chosen) return;
    const int32_t entries = static_cast<int32_t>(stock.size());
    int32_t c = forward ? -1 : entries;
    if (slot.vehicleClass) {
        for (int32_t i = 0; i < entries; ++i)
            if (stock[static_cast<size_t>(i)].vehicleClass == slot.vehicleClass) {
                ++stock[static_cast<size_t>(i)].count;
                c = i;
                break;
            }
    }
    for (c += forward ? 1 : -1; c >= 0 && c < entries; c += forward ? 1 : -1)
        if (stock[static_cast<size_t>(c)].count != 0) break;
    if (c >= 0 && c < entries) {
        ShipyardStockEntry& entry = stock[static_cast<size_t>(c)];
        --entry.count;
        slot.state = ShipyardSlotState::Chosen;
        slot.vehicleClass = entry.vehicleClass;
        slot.equIdx = entry.vehicleClass ? entry.vehicleClass->defaultEquipment : 0;
    } else {
        slot.state = ShipyardSlotState::Empty;
        slot.vehicleClass = nullptr;
    }
}

void MShipyard::ChangeSlotEquipment(int32_t index, bool forward) {
    if (!ValidSlot(index)) return;
    ShipyardSlot& slot = slots[static_cast<size_t>(index)];
    if (!slot.vehicleClass) return;
    const int32_t c = slot.vehicleClass->GetEquipmentCount();
    slot.equIdx = ((std::max(slot.equIdx, -1) + (forward ? 1 : c)) % (c + 1) + (c + 1)) % (c + 1);
}

void MShipyard::LaunchSlot(int32_t index, bool withTarget) {
    if (!ValidSlot(index)) return;
    ShipyardSlot& slot = slots[static_cast<size_t>(index)];
    ShipyardStockEntry* entry = nullptr;
    for (ShipyardStockEntry& candidate : stock)
        if (slot.vehicleClass && candidate.vehicleClass == slot.vehicleClass) {
            entry = &candidate;
            break;
        }
    // A slot without class, without a stock entry of its class, or in a yard without hangars has
    // nothing to launch.
    if (slot.state != ShipyardSlotState::Chosen || !entry || hangars.empty()) return;
    slot.state = ShipyardSlotState::Ordered;
    slot.name = entry->names.empty() ? cString() : entry->names[static_cast<size_t>(entry->nameIdx)];
    if (!entry->names.empty()) entry->nameIdx = (entry->nameIdx + 1) % static_cast<int32_t>(entry->names.size());
    SEntity* target = withTarget && gameUnitPart ? gameUnitPart->GetFireTarget() : nullptr;
    slot.fireTarget = IdOf(target);
    if (FindFreeHangar() < 0) return;
    MVehicleClass* launched = slot.vehicleClass;
    Launch(index);
    if (WarningManager* warnings = WarningManager::Instance(); warnings && launched)
        warnings->OnStock(this, launched->ClassIndex(), GetAvailableCount(launched->ClassIndex()));
}

bool MShipyard::Launch(int32_t index) {
    if (IsSessionClient() || !ValidSlot(index)) return false;
    const int32_t hangarIndex = FindFreeHangar();
    ShipyardSlot& slot = slots[static_cast<size_t>(index)];
    if (hangarIndex < 0 || !slot.vehicleClass) return false;
    ShipyardHangar& hangar = hangars[static_cast<size_t>(hangarIndex)];
    cVector3 p0;
    cVector3 p1;
    if (!LaunchPoints(hangar, p0, p1)) return false;
    MVehicleClass& vehicleClass = *slot.vehicleClass;

    CPropTree properties;
    properties.SetInt("Type", vehicleClass.ClassIndex());
    properties.SetInt("Skill", skillLevel);
    properties.SetInt("Race", race);
    properties.SetInt("Party", party);
    properties.SetInt("OwnerPlayer", MNetEntity::RoleOwnerSlot(*this, 0));
    properties.SetBool("ShipYardLaunch", true);
    if (vehicleClass.IsKindOf(kPlaneType)) {
        properties.SetInt("WingCount", 1);
        properties.SetFloat("VelocitySI", 0.0f);
        properties.SetInt("State", 6);
        if (slot.equIdx >= 0) properties.SetInt("Equipment", slot.equIdx);
    } else if (vehicleClass.IsKindOf(8)) {
        properties.SetInt("Dive", 0);
    }
    cMatrix4 frame;
    frame.SetAxis(2, p1 - p0);
    frame.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeForward(frame);
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    frame.SetTranslation({p0.x, water ? water->GetWaterHeight(p0.x, p0.z) : 0.0f, p0.z});

    SEntity* unit = creator ? creator(vehicleClass, slot.name, frame, properties) : nullptr;
    if (!unit) return false;
    slot.state = ShipyardSlotState::InHangar;
    slot.hangar = hangarIndex;
    slot.entity = hangar.entity = IdOf(unit);
    if (SEntity* pathCarrier = GetObjectById(hangar.path))
        MNetEntity::PostCommand(unit, &g_orderKinds.moveonpath, OrderTarget(pathCarrier), 0);
    Watch(slot.entity);
    MShipyardSpawnMsg message;
    message.entityId = Id();
    message.slot = static_cast<uint32_t>(index);
    message.value = static_cast<uint32_t>(hangarIndex);
    message.spawnedId = slot.entity;
    MNetEntity::SendUpdate(this, message);
    return true;
}

SEntity* MShipyard::CreateUnitInWorld(MVehicleClass& vehicleClass, const cString& name, const cMatrix4& frame,
                                      const CPropTree& properties) {
    SEntity* unit = vehicleClass.CreateUnit();
    if (!unit) return nullptr;
    unit->SetName(name.CStr());
    unit->SetPropertySource(std::make_unique<SEntityPropertySource>(properties));
    unit->Insert(nullptr, world, frame);
    return unit;
}

void MShipyard::OnSpawn(int32_t index, int32_t hangarIndex, uint16_t unitId) {
    if (!ValidSlot(index) || hangarIndex < 0 || hangarIndex >= static_cast<int32_t>(hangars.size())) return;
    if (!GetObjectById(unitId)) return;
    ShipyardSlot& slot = slots[static_cast<size_t>(index)];
    slot.state = ShipyardSlotState::InHangar;
    slot.hangar = hangarIndex;
    slot.entity = hangars[static_cast<size_t>(hangarIndex)].entity = unitId;
    Watch(unitId);
}

void MShipyard::Watch(uint16_t unitId) {
    if (SEntity* unit = unitId ? GetObjectById(unitId) : nullptr) GetLinkRegistry()->Acquire(unit, this);
}

void MShipyard::Step(float dt) {
    if (deadMeat) return;
    int32_t freeHangars = 0;
    for (ShipyardHangar& hangar : hangars) {
        if (hangar.entity) {
            SEntity* unit = GetObjectById(hangar.entity);
            cVector3 p0;
            cVector3 p1;
            if (!unit) {
                hangar.entity = 0;
            } else if (LaunchPoints(hangar, p0, p1) &&
                       (unit->GetWorldPosition() - p0).LengthSquared() > (p1 - p0).LengthSquared()) {
                hangar.entity = 0;
            }
        } else if (IsHangarLiving(hangar)) {
            ++freeHangars;
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        ShipyardSlot& slot = slots[i];
        if (slot.state == ShipyardSlotState::InHangar && slot.hangar >= 0 &&
            slot.hangar < static_cast<int32_t>(hangars.size()) && !hangars[static_cast<size_t>(slot.hangar)].entity) {
            slot.state = ShipyardSlotState::Launched;
            slot.hangar = -1;
            ++freeHangars;
            SEntity* unit = slot.entity ? GetObjectById(slot.entity) : nullptr;
            SEntity* target = slot.fireTarget ? GetObjectById(slot.fireTarget) : nullptr;
            if (!IsSessionClient() && unit && target)
                MNetEntity::PostCommand(unit,
                                        unit->IsType(kShipType) ? &g_orderKinds.attackmove : &g_orderKinds.settarget,
                                        OrderTarget(target), 0);
        }
        if (slot.state == ShipyardSlotState::Ordered && freeHangars > 0 && Launch(static_cast<int32_t>(i)))
            --freeHangars;
    }
}

void MShipyard::CheckHangars() {
    for (const ShipyardHangar& hangar : hangars)
        if (IsHangarLiving(hangar)) return;
    // A yard of a command building fails until it is repaired; a yard of its own is lost.
    if (commandBuilding) {
        SetInferiorFailureByName("InferiorFailure");
        return;
    }
    killReason = KillReason::kHarm;
    Kill(true);
}

void MShipyard::OnChildDestroyed() {
    if (!deadMeat) CheckHangars();
}

void MShipyard::OnSubjectDeleted(cLinkHandle* subject) {
    auto* unit = dynamic_cast<SEntity*>(subject);
    const uint16_t id = IdOf(unit);
    if (!id) return;
    for (ShipyardHangar& hangar : hangars)
        if (hangar.entity == id) {
            hangar.entity = 0;
            break;
        }
    for (ShipyardSlot& slot : slots)
        if (slot.entity == id) {
            slot = ShipyardSlot{};
            break;
        }
}

void MShipyard::WriteStockTable(const cScriptValue& result) const {
    int32_t n = 1;
    for (const ShipyardStockEntry& entry : stock) {
        result.SetIndexNewTable(n);
        const cScriptValue row = result.Index(n++);
        row.SetFieldInt("classid", entry.vehicleClass ? entry.vehicleClass->ClassIndex() : -1);
        row.SetFieldInt("count", entry.count);
    }
}

void MShipyard::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_shipyard");
    visitor.BeginTable("stockVec");
    for (size_t i = 0; i < stock.size(); ++i) {
        const ShipyardStockEntry& entry = stock[i];
        visitor.BeginTable(cPropertyKey::Index(static_cast<int32_t>(i)));
        visitor.WriteField("classID", cTypedValue::Int(entry.vehicleClass ? entry.vehicleClass->ClassIndex() : -1));
        visitor.WriteField("num", cTypedValue::Int(entry.count));
        visitor.WriteField("nameVecSize", cTypedValue::Int(static_cast<int32_t>(entry.names.size())));
        for (size_t n = 0; n < entry.names.size(); ++n) {
            char key[32];
            std::snprintf(key, sizeof(key), "nameVec%zu", n);
            visitor.WriteField(key, cTypedValue::Text(entry.names[n].CStr()));
        }
        visitor.WriteField("nameIdx", cTypedValue::Int(entry.nameIdx));
        visitor.EndTable();
    }
    visitor.EndTable();
    visitor.BeginTable("hangarVec");
    for (size_t i = 0; i < hangars.size(); ++i) {
        const ShipyardHangar& hangar = hangars[i];
        visitor.BeginTable(cPropertyKey::Index(static_cast<int32_t>(i)));
        visitor.WriteField("object", cTypedValue::Entity(hangar.object ? GetObjectById(hangar.object) : nullptr));
        visitor.WriteField("path", cTypedValue::Entity(hangar.path ? GetObjectById(hangar.path) : nullptr));
        visitor.WriteField("entity", cTypedValue::Entity(hangar.entity ? GetObjectById(hangar.entity) : nullptr));
        visitor.EndTable();
    }
    visitor.EndTable();
    visitor.BeginTable("slotVec");
    for (size_t i = 0; i < slots.size(); ++i) {
        const ShipyardSlot& slot = slots[i];
        visitor.BeginTable(cPropertyKey::Index(static_cast<int32_t>(i)));
        visitor.WriteField("state", cTypedValue::Int(static_cast<int32_t>(slot.state)));
        visitor.WriteField("classID", cTypedValue::Int(slot.vehicleClass ? slot.vehicleClass->ClassIndex() : -1));
        visitor.WriteField("equIdx", cTypedValue::Int(slot.equIdx));
        if (slot.hangar >= 0) visitor.WriteField("hangarIndex", cTypedValue::Int(slot.hangar));
        visitor.WriteField("entity", cTypedValue::Entity(slot.entity ? GetObjectById(slot.entity) : nullptr));
        visitor.EndTable();
    }
    visitor.EndTable();
    visitor.BeginTable("gameUnit");
    if (gameUnitPart) gameUnitPart->SaveState(visitor);
    visitor.EndTable();
    visitor.EndTable();
}

void MShipyard::ReadSaved(const cScriptValue& saved) {
    if (!saved.IsTable()) return;
    const auto classOf = [](const cScriptValue& value) -> MVehicleClass* {
        const int32_t index = value.ToIntOr(-1);
        return index >= 0 ? GetVehicleClass(index, true) : nullptr;
    };
    stock.clear();
    const cScriptValue stockVec = saved.Field("stockVec");
    for (int32_t i = 0; stockVec.IsTable() && i < 1000; ++i) {
        const cScriptValue item = stockVec.Index(i);
        if (!item.IsTable()) break;
        ShipyardStockEntry entry;
        entry.vehicleClass = classOf(item.Field("classID"));
        entry.count = std::max(item.Field("num").ToIntOr(0), 0);
        const int32_t size = std::clamp(item.Field("nameVecSize").ToIntOr(0), 0, 1000);
        for (int32_t n = 0; n < size; ++n) {
            char key[24];
            std::snprintf(key, sizeof(key), "nameVec%d", n);
            cString name;
            item.Field(key).ToStringOr(name, "");
            entry.names.push_back(name);
        }
        // A saved name index outside the names starts again at the first.
        const int32_t nameIdx = item.Field("nameIdx").ToIntOr(0);
        entry.nameIdx = nameIdx >= 0 && nameIdx < static_cast<int32_t>(entry.names.size()) ? nameIdx : 0;
        stock.push_back(std::move(entry));
    }
    hangars.clear();
    const cScriptValue hangarVec = saved.Field("hangarVec");
    for (int32_t i = 0; hangarVec.IsTable() && i < kMaxHangars; ++i) {
        const cScriptValue item = hangarVec.Index(i);
        if (!item.IsTable()) break;
        hangars.push_back(
            {SavedEntity(item.Field("object")), SavedEntity(item.Field("path")), SavedEntity(item.Field("entity"))});
    }
    slots.clear();
    const cScriptValue slotVec = saved.Field("slotVec");
    for (int32_t i = 0; slotVec.IsTable() && i < kMaxSlots; ++i) {
        const cScriptValue item = slotVec.Index(i);
        if (!item.IsTable()) break;
        ShipyardSlot slot;
        const int32_t state = item.Field("state").ToIntOr(0);
        slot.state = state >= 0 && state <= 4 ? static_cast<ShipyardSlotState>(state) : ShipyardSlotState::Empty;
        slot.vehicleClass = classOf(item.Field("classID"));
        slot.equIdx = item.Field("equIdx").ToIntOr(-1);
        // A saved hangar index outside the yard's hangars selects none.
        const int32_t hangar = item.Field("hangarIndex").ToIntOr(-1);
        slot.hangar = hangar >= 0 && hangar < static_cast<int32_t>(hangars.size()) ? hangar : -1;
        slot.entity = SavedEntity(item.Field("entity"));
        if (!slot.vehicleClass && slot.state != ShipyardSlotState::Launched) slot.state = ShipyardSlotState::Empty;
        Watch(slot.entity);
        slots.push_back(slot);
    }
    // The command part's weapon switches and fire target come back with the yard.
    if (const cScriptValue gameUnit = saved.Field("gameUnit"); gameUnitPart && gameUnit.IsTable()) {
        cScriptTableReader reader(gameUnit);
        gameUnitPart->LoadState(reader);
    }
}
