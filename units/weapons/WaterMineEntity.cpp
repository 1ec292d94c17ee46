#include "units/weapons/WaterMineEntity.h"

#include "core/math/Vector3Checks.h"
#include "environment/WaterEnvironment.h"
#include "net/MultiPlayer.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "scene/Scene.h"
#include "scene/resources/SceneGeometryResource.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/AreaBlast.h"
#include "units/weapons/ProjectileSegment.h"
#include "units/weapons/WaterMineClass.h"
#include "world/GameWorld.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/EntityModel.h"

namespace {

constexpr int32_t kShipList = 6;
constexpr int32_t kChargeList = 44;
constexpr float kAirHitDamageMul = 0.25f;

bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

const cWaterEnvironment* Water() {
    return g_World ? g_World->waterEnvironment.Get() : nullptr;
}

} // namespace

MBulletBase* MWaterMine::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                     const cVector3& direction, bool, bool, const MBulletGenParam*) {
    auto* made = new MWaterMineEntity(netId);
    made->Place(*this, party, position, direction, g_World ? g_World->worldObjects.get() : nullptr);
    return &made->part;
}

MWaterMineEntity::MWaterMineEntity(int32_t wantedId) : MBombEntity(wantedId, kTypeCode) {}

MWaterMineEntity::~MWaterMineEntity() {
    ReleaseArmedModel();
}

const MWaterMine* MWaterMineEntity::MineClass() const {
    return dynamic_cast<const MWaterMine*>(bulletClass);
}

void MWaterMineEntity::ActivateKind() {
    if (!part.IsUnderWater()) part.SetHitDamageMul(kAirHitDamageMul);
    // Laid, not thrown: it leaves any carrier and starts at rest.
    part.Release(cVector3{}, cVector3{});
    part.velocity = cVector3{};
    armed = false;
}

void MWaterMineEntity::OnEnterWater() {
    part.SetHitDamageMul(1.0f);
    const MWaterMine* cls = MineClass();
    if (cls && cls->waterSplashEffect)
        SpawnImpactEffect(cls->waterSplashEffect, GetWorldPosition(), GetWorldMatrix().Axis(2));
}

void MWaterMineEntity::MoveUnderWater(float t) {
    const cVector3 to = storedMatrix.Translation() + part.velocity * t;
    if (!IsFinite(to)) return;
    cMatrix4 frame = localMatrix;
    frame.SetTranslation(to);
    SetLocalMatrix(frame);
}

void MWaterMineEntity::StepUnderWater(float t) {
    static const std::vector<SEntity*> kNone;
    const cVector3 at = GetWorldPosition();
    FloatStep(t, ProjectileWaterHeight(Water(), at.x, at.z), world ? world->TypeArray(kShipList) : kNone,
              world ? world->TypeArray(kChargeList) : kNone, IsClient());
}

bool MWaterMineEntity::FloatStep(float t, float waterHeight, const std::vector<SEntity*>& ships,
                                 const std::vector<SEntity*>& charges, bool client) {
    const MWaterMine* cls = MineClass();
    if (!cls) return false;
    const float y = localMatrix.Translation().y;
    part.velocity = cls->SettleVelocity(part.velocity, y, waterHeight, t);
    if (client || ended || removalPending) return false;
    if (!armed) {
        if (cls->ReadyToArm(y, part.velocity)) RequestArm();
        if (!armed) return false;
    }
    const cVector3 at = GetWorldPosition();
    for (SEntity* ship : ships) {
        if (!ship || ship->removalPending) continue;
        if ((ship->GetWorldPosition() - at).LengthSquared() > MWaterMine::kShipRangeSq) continue;
        const auto* vehicle = dynamic_cast<MVehicle*>(ship);
        const MVehicleClass* shipClass = vehicle ? vehicle->VehicleClass() : nullptr;
        if (!shipClass) continue;
        cVector3 local;
        TransformPoint(local, at, ship->GetInverseWorldMatrix());
        if (cls->ShipWithin(local, shipClass->width, shipClass->height, shipClass->length)) {
            ended = true;
            Remove(KillReason::kHarm);
            return true;
        }
    }
    for (SEntity* charge : charges) {
        if (!charge || charge == this) continue;
        if (cls->ChargeWithin((charge->GetWorldPosition() - at).LengthSquared())) {
            ended = true;
            Remove(KillReason::kHarm);
            return true;
        }
    }
    return false;
}

void MWaterMineEntity::RequestArm() {
    ++armRequests;
    MWaterMineArmMsg message;
    message.entityId = static_cast<uint16_t>(Id());
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToServer);
    // Only the host and single play step this far: the request is this machine's own to answer.
    HandleMessage(message);
}

void MWaterMineEntity::Arm() {
    armed = true;
    if (armedModel) return;
    const MWaterMine* cls = MineClass();
    cSceneGeometryResource* resource = cls ? cls->Model() : nullptr;
    if (!resource) return;
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(resource->BuildInstance(0, 0.0f));
    if (!instance || !instance->GetRootNode()) return;
    armedRoot = instance->GetRootNode();
    UpdateWorldMatrix();
    armedRoot->SetLocalMatrix(GetWorldMatrix());
    // With its volumes the model joins the grid at the mine's place.
    armedModel = std::make_unique<MEntityModel>(this, instance.Get());
    if (g_World && g_World->scene) armedRoot->SetScene(g_World->scene.Get());
}

void MWaterMineEntity::ReleaseArmedModel() {
    armedModel.reset();
    c3dNode* root = armedRoot;
    armedRoot = nullptr;
    if (root) root->Detach();
}

void* MWaterMineEntity::GetGridItem() {
    return armedModel ? static_cast<cSpatialGridItem*>(armedModel.get()) : nullptr;
}

c3dNode* MWaterMineEntity::GetSceneNode() {
    return armed ? armedRoot : nullptr;
}

void MWaterMineEntity::Move(float dt) {
    MBombEntity::Move(dt);
    if (armedRoot) armedRoot->SetLocalMatrix(localMatrix);
}

bool MWaterMineEntity::HandleMessage(const MNetEntMsg& message) {
    if (message.type != MT_WATERMINE_ARM) return MBombEntity::HandleMessage(message);
    Arm();
    return true;
}

bool MWaterMineEntity::HandleHit(HitRecord& hit) {
    // Another mine's blast never sets a mine off: mines do not go off in chains.
    if (armed && (!hit.sourceEntity || !hit.sourceEntity->IsType(kTypeCode)) && !removalPending) {
        ended = true;
        Remove(KillReason::kHarm);
    }
    return false;
}

void MWaterMineEntity::OnRemoved() {
    const MWaterMine* cls = MineClass();
    if (killReason == KillReason::kHarm && cls) {
        const cMatrix4 frame = GetWorldMatrix();
        if (world) ProjectileClassBlast(world, cls, frame.Translation(), this, part.Owner());
        if (cls->impactEffects.water) {
            cVector3 surface = frame.Translation();
            surface.y = ProjectileWaterHeight(Water(), surface.x, surface.z);
            SpawnImpactEffect(cls->impactEffects.water, surface, frame.Axis(2));
        }
    }
    ReleaseArmedModel();
    MBombEntity::OnRemoved();
}

void MWaterMineEntity::JoinWorldList() {
    MBombEntity::JoinWorldList();
    if (!world || inMineList) return;
    world->JoinTypeList(kTypeCode, this);
    inMineList = true;
}

void MWaterMineEntity::LeaveWorldList() {
    MBombEntity::LeaveWorldList();
    if (!world || !inMineList) return;
    world->LeaveTypeList(kTypeCode, this);
    inMineList = false;
}
