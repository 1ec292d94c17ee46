#include "units/weapons/DummyObject.h"

#include "core/math/Matrix4.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/GameUnit.h"
#include "units/HudSelection.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/air/PlaneSession.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/net/NetEntity.h"
#include "units/weapons/DummyTargetVehicle.h"
#include "world/GameWorld.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <atomic>
#include <cmath>

// --- Ids ---

namespace {

std::atomic<int32_t> nextDummyId{0};

// The unit of the tree made the way the world makes units created in play: named, with the tree as
// its instance properties, placed at the matrix and activated.
SEntity* InsertUnit(SEntity* unit, const char* name, const cMatrix4& at, const CPropTree& tree) {
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!unit) return nullptr;
    if (!world) {
        delete unit;
        return nullptr;
    }
    unit->SetName(name);
    unit->SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
    unit->Insert(nullptr, world, at);
    return unit;
}

SEntity* CreateSquadronInWorld(const char* name, const cMatrix4& at, const CPropTree& tree) {
    if (!g_World || !g_World->worldObjects) return nullptr;
    return InsertUnit(new MPlaneSquadron(), name, at, tree);
}

SEntity* CreateVehicleInWorld(MVehicleClass& cls, const char* name, const cMatrix4& at, const CPropTree& tree) {
    if (!g_World || !g_World->worldObjects) return nullptr;
    return InsertUnit(cls.CreateUnit(), name, at, tree);
}

float Length(const cVector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

int32_t DummyObjectIds::Next() {
    // The one shared counter: compare-exchange keeps the wrap exact when several jobs take ids.
    int32_t id = nextDummyId.load(std::memory_order_relaxed);
    while (!nextDummyId.compare_exchange_weak(id, id + 1 >= kCount ? 0 : id + 1, std::memory_order_relaxed)) {
    }
    return id;
}

void DummyObjectIds::Reset() {
    nextDummyId.store(0, std::memory_order_relaxed);
}

SEntity* (*MDummyOpening::createSquadron)(const char*, const cMatrix4&, const CPropTree&) = CreateSquadronInWorld;
SEntity* (*MDummyOpening::createVehicle)(MVehicleClass&, const char*, const cMatrix4&,
                                         const CPropTree&) = CreateVehicleInWorld;

// --- The classes ---

MDummyObjectClass::MDummyObjectClass(int32_t tableIndex, const cString& name, int32_t type, const char* classKey,
                                     float defaultOpenAfterTime)
    : MBomb(tableIndex, name, type), openAfterTime(defaultOpenAfterTime), classKey(classKey) {}

void MDummyObjectClass::Load(const cScriptValue& entry) {
    MBomb::Load(entry);
    openAfterTime = entry.Field("OpenAfterTime").ToFloatOr(openAfterTime);
    if (!std::isfinite(openAfterTime)) openAfterTime = 0.0f;
    vehicleClassIndex = entry.Field(classKey).ToIntOr(-1);
    // The decoy looks like the unit it opens into.
    if (MVehicleClass* opens = OpenClass())
        if (opens->Mesh().Length() != 0) mesh = opens->Mesh();
}

MVehicleClass* MDummyObjectClass::OpenClass() {
    if (!openClass && vehicleClassIndex >= 0) openClass = GetVehicleClass(vehicleClassIndex, true);
    return openClass;
}

MDummyKamikazePlane::MDummyKamikazePlane(int32_t tableIndex, const cString& name)
    : MDummyObjectClass(tableIndex, name, ProjectileType::kDummyKamikazePlane, "KamikazePlaneClass", 1.0f) {}

MDummySubmarine::MDummySubmarine(int32_t tableIndex, const cString& name)
    : MDummyObjectClass(tableIndex, name, ProjectileType::kDummySubmarine, "SubmarineClass", 1.0f) {}

MDummyTarget::MDummyTarget(int32_t tableIndex, const cString& name)
    : MDummyObjectClass(tableIndex, name, ProjectileType::kDummyTarget, "DummyTargetVehicleClass", 2.0f) {}

void MDummyTarget::Load(const cScriptValue& entry) {
    MDummyObjectClass::Load(entry);
    openAtFallingSpeed = entry.Field("OpenAtFallingSpeed").ToFloatOr(0.0f);
    if (!std::isfinite(openAtFallingSpeed)) openAtFallingSpeed = 0.0f;
}

namespace {

template <class Entity>
MBulletBase* MakeDecoy(MBulletClass& cls, int32_t netId, int32_t party, const cVector3& position,
                       const cVector3& direction) {
    auto* decoy = new Entity(netId);
    decoy->Place(cls, party, position, direction, g_World ? g_World->worldObjects.get() : nullptr);
    return &decoy->part;
}

} // namespace

MBulletBase* MDummyKamikazePlane::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                                   const cVector3& direction, bool, bool, const MBulletGenParam*) {
    return MakeDecoy<MDummyKamikazePlaneEntity>(*this, netId, party, position, direction);
}

MBulletBase* MDummySubmarine::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                               const cVector3& direction, bool, bool, const MBulletGenParam*) {
    return MakeDecoy<MDummySubmarineEntity>(*this, netId, party, position, direction);
}

MBulletBase* MDummyTarget::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                            const cVector3& direction, bool, bool, const MBulletGenParam*) {
    return MakeDecoy<MDummyTargetEntity>(*this, netId, party, position, direction);
}

// --- The decoy base ---

MDummyObjectEntity::MDummyObjectEntity(int32_t wantedId, int32_t typeCode)
    : MBombEntity(wantedId, typeCode), dummyObjectID(DummyObjectIds::Next()) {}

MDummyObjectEntity::~MDummyObjectEntity() = default;

float MDummyObjectEntity::Now() {
    return GetWorldClock().worldTime;
}

bool MDummyObjectEntity::Decides() {
    return PlaneSessionMode() != 2;
}

const MDummyObjectClass* MDummyObjectEntity::DecoyClass() const {
    return dynamic_cast<const MDummyObjectClass*>(bulletClass);
}

SEntity* MDummyObjectEntity::Carrier() const {
    if (!parent) return nullptr;
    SEntity* top = parent;
    for (SEntity* e = parent; e; e = e->parent) {
        if (e->IsType(EntityType::kVehicle)) return e;
        top = e;
    }
    return top;
}

void MDummyObjectEntity::SetSpawned(SEntity* unit) {
    spawned = unit ? std::make_unique<cClearingEntityLink>(unit) : nullptr;
}

SEntity* MDummyObjectEntity::Spawned() const {
    return spawned ? spawned->Target() : nullptr;
}

void MDummyObjectEntity::SetTarget(SEntity* unit) {
    target = unit ? std::make_unique<cClearingEntityLink>(unit) : nullptr;
}

SEntity* MDummyObjectEntity::Target() const {
    return target ? target->Target() : nullptr;
}

void MDummyObjectEntity::JoinWorldList() {
    MBombEntity::JoinWorldList();
    if (!world || inDecoyLists) return;
    world->JoinTypeList(kTypeCode, this);
    world->JoinTypeList(type, this);
    inDecoyLists = true;
}

void MDummyObjectEntity::LeaveWorldList() {
    if (world && inDecoyLists) {
        world->LeaveTypeList(kTypeCode, this);
        world->LeaveTypeList(type, this);
    }
    inDecoyLists = false;
    MBombEntity::LeaveWorldList();
}

void MDummyObjectEntity::Advance(float dt) {
    BeforeFlight();
    MBombEntity::Advance(dt);
    AfterFlight();
}

bool MDummyObjectEntity::ReadyToOpen() const {
    const MDummyObjectClass* cls = DecoyClass();
    // Still carried, it never opens, whatever its age.
    return cls && !parent && openStartTime >= 0.0f && Now() - openStartTime > cls->openAfterTime;
}

void MDummyObjectEntity::AfterFlight() {
    if (opened || removalPending || !Decides() || !ReadyToOpen()) return;
    opened = true;
    SetSpawned(Open());
}

void MDummyObjectEntity::ActivateKind() {
    openStartTime = -1.0f;
    spawned.reset();
    const cScriptValue table = GetScriptTable();
    if (table.IsTable()) table.SetFieldInt("dummyid", dummyObjectID);
}

void MDummyObjectEntity::TakeFromCarrier(bool all) {
    SEntity* carrier = Carrier();
    if (!carrier) return;
    party = carrier->party;
    if (!all) return;
    if (const auto* unit = dynamic_cast<const MVehicle*>(carrier)) skill = unit->GetSkillLevel();
    part.playerIndex = MNetEntity::RoleOwnerSlot(*carrier, 0);
}

// --- The kamikaze decoy ---

void MDummyKamikazePlaneEntity::Load() {
    MDummyObjectEntity::Load();
    if (parent) TakeFromCarrier(true);
}

void MDummyKamikazePlaneEntity::FillOpenTree(CPropTree& tree, const MVehicleClass& planeClass) const {
    tree.SetInt("Type", planeClass.ClassIndex());
    tree.SetInt("WingCount", 1);
    tree.SetInt("Skill", skill);
    tree.SetInt("Race", race);
    tree.SetInt("Party", party);
    tree.SetInt("OwnerPlayer", part.playerIndex);
    tree.SetInt("State", 7);
    tree.SetFloat("VelocitySI", Length(part.velocity));
    tree.SetVector("Vel3D", part.velocity);
    tree.SetFloat("Invincible", 0.0f);
    tree.SetInt("FireStance", 2);
    if (SEntity* attack = Target()) tree.SetInt("AutoAttackTarget", attack->Id());
    tree.SetInt("DummyObjectID", dummyObjectID);
}

void MDummyKamikazePlaneEntity::BeforeFlight() {
    if (parent || openStartTime >= 0.0f) return;
    openStartTime = Now();
    // The decoy turns its nose along its flight, as the plane will fly on.
    const cVector3 v = part.velocity;
    if (v.x * v.x + v.y * v.y + v.z * v.z > 0.01f) SetForward(v * (1.0f / Length(v)));
}

SEntity* MDummyKamikazePlaneEntity::Open() {
    auto* cls = const_cast<MDummyObjectClass*>(DecoyClass());
    MVehicleClass* planeClass = cls ? cls->OpenClass() : nullptr;
    if (!planeClass) return nullptr;
    CPropTree tree;
    FillOpenTree(tree, *planeClass);
    const auto* plane = dynamic_cast<const MPlaneClass*>(planeClass);
    const char* planeName = plane && plane->shortName.Length() != 0 ? plane->shortName.CStr() : "";
    return MDummyOpening::createSquadron(planeName, localMatrix, tree);
}

// --- The submarine decoy ---

MDummySubmarineEntity::MDummySubmarineEntity(int32_t wantedId) : MDummyObjectEntity(wantedId, kTypeCode) {}

MDummySubmarineEntity::~MDummySubmarineEntity() = default;

SEntity* MDummySubmarineEntity::RecordedCarrier() const {
    return carrier ? carrier->Target() : nullptr;
}

void MDummySubmarineEntity::Load() {
    MDummyObjectEntity::Load();
    if (parent) TakeFromCarrier(true);
}

void MDummySubmarineEntity::FillOpenTree(CPropTree& tree, const MVehicleClass& submarineClass) const {
    tree.SetInt("Type", submarineClass.ClassIndex());
    tree.SetInt("Skill", skill);
    tree.SetInt("Race", race);
    tree.SetInt("Party", party);
    tree.SetInt("OwnerPlayer", part.playerIndex);
    tree.SetVector("Vel3D", part.velocity);
    tree.SetFloat("StartSpeed", Length(part.velocity));
    tree.SetFloat("Invincible", 0.0f);
    if (SEntity* attack = Target()) tree.SetInt("AutoAttackTarget", attack->Id());
    tree.SetInt("DummyObjectID", dummyObjectID);
    tree.SetInt("TargetDive", 1);
    tree.SetInt("FireStance", 2);
}

void MDummySubmarineEntity::BeforeFlight() {
    if (parent) {
        if (!carrier)
            if (SEntity* unit = Carrier()) carrier = std::make_unique<cClearingEntityLink>(unit);
        return;
    }
    if (openStartTime >= 0.0f) return;
    openStartTime = Now();
    // Thrown clear of its carrier: a kick upward, and no hits until it is away.
    hitTestDelay = kReleaseHitDelay;
    part.velocity.y += kReleaseKick;
}

SEntity* MDummySubmarineEntity::Open() {
    auto* cls = const_cast<MDummyObjectClass*>(DecoyClass());
    MVehicleClass* submarineClass = cls ? cls->OpenClass() : nullptr;
    if (!submarineClass) return nullptr;
    CPropTree tree;
    FillOpenTree(tree, *submarineClass);
    SEntity* submarine =
        MDummyOpening::createVehicle(*submarineClass, submarineClass->Name().CStr(), localMatrix, tree);
    // The carrier counts the submarine among the units it launched.
    SEntity* from = RecordedCarrier();
    if (submarine && from && from->IsType(EntityType::kVehicle)) {
        MVehicleAddLaunchedMsg message;
        message.entityId = from->Id();
        message.launchedId = submarine->Id();
        MNetEntity::PostMessage(
            from, message, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    }
    return submarine;
}

// --- The target decoy ---

void MDummyTargetEntity::Load() {
    MDummyObjectEntity::Load();
    if (parent) TakeFromCarrier(false);
}

void MDummyTargetEntity::FillOpenTree(CPropTree& tree) const {
    tree.SetInt("Race", race);
    // The drogue belongs to the other side: it is there to be shot at.
    tree.SetInt("Party", party == 0 ? 1 : 0);
    tree.SetInt("DummyObjectID", dummyObjectID);
    tree.SetInt("OwnerPlayer", 8);
    tree.SetVector("Vel3D", part.velocity);
}

void MDummyTargetEntity::BeforeFlight() {
    if (openStartTime < 0.0f && !parent) openStartTime = Now();
    // Closed until it opens into the drogue: the start of the model's first animation.
    if (modelNode) modelNode->Animate(0, 0.0f, true);
    // It hangs upright.
    cMatrix4 upright = localMatrix;
    upright.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeUp(upright);
    SetLocalMatrix(upright);
}

bool MDummyTargetEntity::ReadyToOpen() const {
    const auto* cls = dynamic_cast<const MDummyTarget*>(DecoyClass());
    return cls && MDummyObjectEntity::ReadyToOpen() && part.velocity.y < -cls->openAtFallingSpeed;
}

SEntity* MDummyTargetEntity::Open() {
    auto* cls = const_cast<MDummyObjectClass*>(DecoyClass());
    MVehicleClass* targetClass = cls ? cls->OpenClass() : nullptr;
    if (!targetClass) return nullptr;
    CPropTree tree;
    FillOpenTree(tree);
    return MDummyOpening::createVehicle(*targetClass, name.CStr(), localMatrix, tree);
}

// --- The hand-over ---

void TakeOverDummyObject(MVehicle& unit, int32_t id) {
    unit.dummyObjectId = id;
    WorldOperator* world = unit.world;
    if (!world) return;
    for (SEntity* entity : world->TypeList(MDummyObjectEntity::kTypeCode)) {
        auto* decoy = dynamic_cast<MDummyObjectEntity*>(entity);
        if (!decoy || decoy->dummyObjectID != id) continue;
        // The bomb view that follows the decoy goes on with what it became.
        if (HudBombViewFollows(decoy)) HudSelectUnit(&unit);
        decoy->SetVisible(false);
        if (!IsSessionClient()) decoy->Remove(KillReason::kSoft);
        return;
    }
}
