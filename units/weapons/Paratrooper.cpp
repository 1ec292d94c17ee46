#include "units/weapons/Paratrooper.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "core/DebugLog.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "net/MultiPlayer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"
#include "units/ReconLevels.h"
#include "units/SoldierGlobals.h"
#include "units/buildings/CommandBuilding.h"
#include "units/debris/Soldier.h"
#include "units/debris/SoldierClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/ParatrooperClass.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kGroupNames[3] = {"fall", "open", "close"};

int32_t SessionMode() {
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

// A host leaving its session for the front end no longer tells its observers anything.
bool IsActiveHost() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeHost && !g_World->session.deferredLeave;
}

float GroundHeight(const WorldOperator* world, float x, float z) {
    float height = -1000.0f;
    const float point[3] = {x, 0.0f, z};
    if (world) world->GetHeightAt(point, height);
    return height;
}

} // namespace

Paratrooper::Paratrooper(int32_t wantedId) : MBombEntity(wantedId, kTypeCode) {
    const MSoldierGlobals* globals = GetSoldierGlobals();
    const float low = globals ? globals->parachuteOpenAltitudeMin : 0.0f;
    const float high = globals ? globals->parachuteOpenAltitudeMax : 0.0f;
    openAltitude = RandomFloat(1, low, high);
}

Paratrooper::~Paratrooper() {
    LeaveBuilding();
    if (figure) figure->Release();
}

const MParatrooper* Paratrooper::TrooperClass() const {
    return dynamic_cast<const MParatrooper*>(bulletClass);
}

bool Paratrooper::IsClient() const {
    return SessionMode() == MMultiPlayer::kModeClient;
}

float Paratrooper::CapturePower() const {
    const MParatrooper* cls = TrooperClass();
    return cls ? cls->capturePower : 0.0f;
}

SEntity* Paratrooper::SoldierFigure() const {
    return figure ? dynamic_cast<SEntity*>(figure->Target()) : nullptr;
}

MCommandBuilding* Paratrooper::TargetBuilding() const {
    SEntity* entity = targetBuildingId ? GetObjectById(targetBuildingId) : nullptr;
    return entity && entity->IsType(MCommandBuilding::kTypeCode) ? dynamic_cast<MCommandBuilding*>(entity) : nullptr;
}

void Paratrooper::SetPosition(const cVector3& position) {
    cMatrix4 frame = localMatrix;
    frame.SetTranslation(position);
    SetLocalMatrix(frame);
    storedMatrix.SetTranslation(position);
}

void Paratrooper::KeepUpright() {
    cMatrix4 frame = GetWorldMatrix();
    frame.SetAxis(1, cVector3{0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeUp(frame);
    if (parent) return;
    SetLocalMatrix(frame);
}

// --- The world step ---

void Paratrooper::Step(float dt) {
    if (ended || removalPending) return;
    const bool client = IsClient();
    if (landed) {
        if (openFraction > 0.0f) return;
        if (tooSteep) {
            if (!client) Remove(KillReason::kSoft);
            return;
        }
        if (!buildingFound) {
            // Once: a building found stays the paratrooper's, even when no figure can stand for it.
            int32_t error = 0;
            MCommandBuilding* building = world ? MCommandBuilding::FindInRange(*world, GetWorldPosition(), party,
                                                                               MCommandBuilding::kInferiorRange, error)
                                               : nullptr;
            if (!building) {
                if (!client) Remove(KillReason::kSoft);
                return;
            }
            buildingFound = true;
            targetBuildingId = building->Id();
            soldierPending = true;
            lateStep.Register(false);
        }
        const MParatrooper* cls = TrooperClass();
        if (cls && timeClosed >= cls->captureDuration && !client) Remove(KillReason::kSoft);
        return;
    }
    MBombEntity::Move(dt);
    if (inWater) {
        if (openFraction > 0.0f) return;
        if (!client) Remove(KillReason::kSoft);
        return;
    }
    if (!flying) return;
    const cVector3 at = GetWorldPosition();
    const float ground = GroundHeight(world, at.x, at.z);
    if (ground < 0.0f) {
        if (at.y < 0.0f) inWater = true;
        return;
    }
    if (ground < at.y) return;
    landed = true;
    SetPosition({at.x, ground, at.z});
    DebugPrintf("Paratrooper %u: landed at %.0f %.0f", static_cast<unsigned>(Id()), at.x, at.z);
    float normal[3] = {0.0f, 1.0f, 0.0f};
    const float point[3] = {at.x, ground, at.z};
    if (world && world->GetSurfaceNormalAt(point, normal) && normal[1] >= -1.0f && normal[1] <= 1.0f) {
        const MSoldierGlobals* globals = GetSoldierGlobals();
        if (globals && std::acos(normal[1]) > globals->maxParatrooperGradient) tooSteep = true;
    }
}

void Paratrooper::Advance(float dt) {
    if (ended || removalPending) return;
    if (startDelay < 0.0f) {
        startDelay += dt;
        if (startDelay > -0.01f * kStep) startDelay = 0.0f;
        return;
    }
    FlightUpdate(dt);
}

void Paratrooper::FlightUpdate(float dt) {
    KeepUpright();
    if (!flying) {
        openFraction = 0.0f;
        targetBuildingId = 0;
        ShowAnim(kFall, 0.0f);
        return;
    }
    timeActive += dt;
    const cVector3 at = GetWorldPosition();
    if (anim == kFall) {
        // The sea counts as ground for the opening height.
        const float ground = std::max(GroundHeight(world, at.x, at.z), 0.0f);
        if (openAltitude >= at.y - ground) {
            anim = kOpen;
            animTime = 0.0f;
            openFraction = 1.0f;
        }
    } else if (anim == kOpen && (landed || inWater)) {
        anim = kClose;
        animTime = 0.0f;
    }
    if (!IsClient())
        if (MCommandBuilding* building = TargetBuilding()) {
            if (building->party == party) {
                // The building has been taken.
                Remove(KillReason::kSoft);
                return;
            }
            const MParatrooper* cls = TrooperClass();
            if (cls && GetPartyRelation(party, building->party) == PartyRelation::kHostile) {
                const float d = cls->damage - building->armour;
                if (d > 0.0f) building->TakeDamage(dt * d);
            }
        }
    Glide(ClassTime(dt));
}

float Paratrooper::MapRange(float f, float a, float p, float b, float q) {
    if (a == b) return p;
    const float value = p + (f - a) / (b - a) * (q - p);
    return std::clamp(value, std::min(p, q), std::max(p, q));
}

float Paratrooper::SteerComponent(float v, float offset, float verticalSpeed, float openFraction, float timeActive,
                                  float dt) {
    const float wanted = offset / kSteerTime;
    const float ramp = std::clamp(timeActive - kSteerDelay, 0.0f, 1.0f);
    const float limit = MapRange(openFraction, 0.2f, 5.0f, 1.0f, 2.5f) * ramp;
    const float candidate = v + dt * std::clamp(wanted, -limit, limit);
    const float glide = MapRange(openFraction, 0.5f, 0.3f, 1.0f, 1.8f) * std::fabs(verticalSpeed);
    const float bound = std::max(std::fabs(v), glide);
    return std::clamp(candidate, -bound, bound);
}

void Paratrooper::Glide(float dt) {
    const MParatrooper* cls = TrooperClass();
    const float closedSlow = cls ? cls->slowFactorClosed : 0.0f;
    const float openSlow = cls ? cls->slowFactorOpened : 0.0f;
    const float slow = closedSlow + (openSlow - closedSlow) * openFraction;
    cVector3& v = part.velocity;
    v = v - v * (dt * slow);
    if (!(bulletClass && bulletClass->noGravity)) {
        v.y -= kGravity * dt;
        v = v + part.releaseError * dt;
    }
    SmoothNose();
    if (!flying) return;
    if (!landingPointAdjusted) {
        // Once: the point moves onto the nearest land within reach, a depth that spreads one drop.
        const AiMap* map = GetAiMap();
        const ZoneGroup* layer = map ? map->FindGroup(0) : nullptr;
        if (layer && layer->GetDepth() <= 0) {
            const cVector2 inside =
                layer->MoveInside(cVector2{landingPoint.x, landingPoint.z}, kPullReach, PullMargin(Id()));
            landingPoint.x = inside.x;
            landingPoint.z = inside.y;
        }
        landingPoint.y = GroundHeight(world, landingPoint.x, landingPoint.z);
        landingPointAdjusted = true;
    }
    const cVector3 at = GetWorldPosition();
    v.x = SteerComponent(v.x, landingPoint.x - at.x, v.y, openFraction, timeActive, dt);
    v.z = SteerComponent(v.z, landingPoint.z - at.z, v.y, openFraction, timeActive, dt);
}

// --- Animation ---

void Paratrooper::ShowAnim(int32_t which, float time) {
    const int32_t group = groups[static_cast<size_t>(which)];
    if (modelNode && group >= 0) modelNode->Animate(group, time, true);
}

void Paratrooper::UpdateAnimation(float elapsed) {
    const float length = lengths[static_cast<size_t>(anim)];
    float time = animTime + elapsed;
    if (anim == kFall) {
        // A group of no length has no time to loop over.
        time = length > 0.0f ? std::fmod(time, length) : 0.0f;
    } else if (anim == kOpen) {
        time = std::max(0.0f, std::min(time, length - 0.001f));
    } else if (time > length - 0.001f) {
        time = std::max(0.0f, length - 0.001f);
        openFraction = 0.0f;
        // The figure on the spot fires at the building while the trooper waits.
        if (auto* soldier = dynamic_cast<MSceneObject*>(SoldierFigure())) soldier->StartFireEffect(0);
        timeClosed += elapsed;
    }
    animTime = time;
    ShowAnim(anim, time);
    // The figure is shown, and so animated, only near enough and in view.
    if (auto* soldier = dynamic_cast<MSceneObject*>(SoldierFigure())) soldier->UpdateVisibility(GetWorldPosition());
}

void Paratrooper::ActivateKind() {
    SetName("Paratrooper");
    c3dNodeAnimator* animator = modelNode ? modelNode->GetAnimator() : nullptr;
    cAnimGroupTable* table = animator ? animator->GetGroupTable() : nullptr;
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i] = table ? table->Find(cString(kGroupNames[i])) : -1;
        lengths[i] = groups[i] >= 0 ? modelNode->GetAnimationGroupLength(groups[i]) : 0.0f;
        if (!std::isfinite(lengths[i]) || lengths[i] < 0.0f) lengths[i] = 0.0f;
    }
    anim = kFall;
    animTime = 0.0f;
    timeActive = 0.0f;
    ShowAnim(kFall, 0.0f);
}

// --- Landing point and soldier ---

void Paratrooper::SetLandingPoint(const cVector3& point) {
    // A point that is no place would steer the paratrooper nowhere.
    if (!IsFinite(point)) return;
    landingPoint = {point.x, GroundHeight(world, point.x, point.z), point.z};
    DebugPrintf("Paratrooper %u: dropped, aiming at %.0f %.0f", static_cast<unsigned>(Id()), landingPoint.x,
                landingPoint.z);
    if (!IsActiveHost()) return;
    MParatrooperLandingPosMsg message;
    message.entityId = Id();
    message.landing = landingPoint;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
    if (SEntity* carrier = Carrier())
        if (const SGameEntity* unit = carrier->AsGameEntity()) ownerPlayer = unit->owner;
}

void Paratrooper::SpawnSoldier() {
    if (!soldierPending) return;
    soldierPending = false;
    MCommandBuilding* building = TargetBuilding();
    if (!building) return;
    building->AddParatrooper(this);
    inBuildingList = true;
    DebugPrintf("Paratrooper %u: takes part in the capture of %s", static_cast<unsigned>(Id()), building->GetName());
    if (modelNode) modelNode->SetDissolve(0.0f, true);
    const MParatrooper* cls = TrooperClass();
    if (!cls || !cls->soldierClass || figure) return;
    SEntity* made = cls->soldierClass->CreateEntity();
    auto* soldier = dynamic_cast<MSoldier*>(made);
    if (!soldier) {
        delete made;
        return;
    }
    soldier->AddToScene(parent, world, cMatrix4{});
    soldier->Activate();
    soldier->PlayAnim(cls->soldierAnim, true, false);
    // Upright on the landing spot, facing the building.
    cMatrix4 frame = GetWorldMatrix();
    frame.SetAxis(1, cVector3{0.0f, 1.0f, 0.0f});
    frame.SetAxis(2, building->GetWorldPosition() - GetWorldPosition());
    MatrixOrthonormalizeUp(frame);
    soldier->SetLocalMatrix(frame);
    figure = soldier->HandleRecord();
    if (figure) figure->AddRef();
    soldier->UpdateVisibility(GetWorldPosition());
}

void Paratrooper::LeaveBuilding() {
    if (!inBuildingList) return;
    inBuildingList = false;
    if (MCommandBuilding* building = TargetBuilding()) building->RemoveParatrooper(this);
}

void Paratrooper::RemoveFigure() {
    if (!figure) return;
    if (SEntity* soldier = SoldierFigure()) soldier->Remove(KillReason::kSoft);
    figure->Release();
    figure = nullptr;
}

// --- Network and life ---

bool Paratrooper::HandleMessage(const MNetEntMsg& message) {
    if (message.type != MT_PARATROOPER_LANDINGPOS) return MBombEntity::HandleMessage(message);
    if (const auto* landing = dynamic_cast<const MParatrooperLandingPosMsg*>(&message))
        SetLandingPoint(landing->landing);
    return true;
}

std::unique_ptr<MBombCreateMsg> Paratrooper::MakeCreateMessage() const {
    auto message = std::make_unique<MParatrooperCreateMsg>();
    FillCreateMessage(*message);
    return message;
}

void Paratrooper::FillCreateMessage(MBombCreateMsg& out) const {
    MBombEntity::FillCreateMessage(out);
    if (auto* create = dynamic_cast<MParatrooperCreateMsg*>(&out)) create->landing = landingPoint;
}

void Paratrooper::ApplyCreateMessage(const MBombCreateMsg& message) {
    MBombEntity::ApplyCreateMessage(message);
    if (const auto* create = dynamic_cast<const MParatrooperCreateMsg*>(&message)) SetLandingPoint(create->landing);
}

void Paratrooper::OnRemoved() {
    RemoveFigure();
    LeaveBuilding();
    lateStep.Unregister();
    MBombEntity::OnRemoved();
}

void Paratrooper::JoinWorldList() {
    MBombEntity::JoinWorldList();
    if (!world || inTrooperList) return;
    world->JoinTypeList(kTypeCode, this);
    inTrooperList = true;
}

void Paratrooper::LeaveWorldList() {
    MBombEntity::LeaveWorldList();
    if (!world || !inTrooperList) return;
    world->LeaveTypeList(kTypeCode, this);
    inTrooperList = false;
}
