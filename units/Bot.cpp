#include "units/Bot.h"

#include "core/LockGuard.h"
#include "core/link/LinkRegistry.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/BotClass.h"
#include "units/ReconLevels.h"
#include "units/Vehicle.h"
#include "units/devices/Gun.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"
#include "world/update/PriorityList.h"

#include <cmath>

namespace {

// The turning guns' shared type code.
constexpr int32_t kTurningGunType = 34;

} // namespace

MBot::MBot(const MBotClass* botClass) : cPriorityListItem(nullptr), botClass(botClass) {}

MBot::~MBot() {
    // The observer part goes first: its links (the target's) are torn down before the bot leaves
    // its host list.
    ClearTarget();
    DisconnectAll();
}

void MBot::AttachTo(cPriorityList* host) {
    if (host) host->Insert(this);
    hostEntity = host ? host->Owner() : nullptr;
    TakeHostLevel();
}

void MBot::AttachToHost(SEntity* host) {
    hostEntity = host;
    TakeHostLevel();
}

void MBot::TakeHostLevel() {
    const MVehicle* vehicle =
        hostEntity && hostEntity->IsType(EntityType::kVehicle) ? dynamic_cast<const MVehicle*>(hostEntity) : nullptr;
    SetLevel(vehicle ? vehicle->GetSkillLevel() : 1);
}

bool MBot::Predicate(intptr_t value) {
    // A kind beyond 32 bits is no kind at all (it must not wrap to 0).
    if (value < INT32_MIN || value > INT32_MAX) return false;
    return IsKindOf(static_cast<int32_t>(value));
}

void MBot::ClearTarget() {
    if (target.hasEntity && target.entity) {
        // Only a link still in the bot's own array proves the entity is alive: a removed entity has
        // torn its links down and is never looked at.
        cLinkHandle* handle = target.entity;
        cLinkRegistry* registry = GetLinkRegistry();
        cLockGuard guard(registry->Lock());
        const cLinkArray& links = Links();
        for (int32_t i = 0; i < links.Count(); ++i) {
            if (links[i]->Subject() == handle) {
                registry->Release(handle, this);
                break;
            }
        }
    }
    target.Clear();
    target.SetRange(0.0f);
}

void MBot::SetTargetPosition(float x, float y, float z) {
    ClearTarget();
    target.SetPoint(cVector3{x, y, z});
    target.SetRange(0.0f);
}

void MBot::SetTargetEntity(SEntity* entity) {
    if (target.hasEntity && entity == target.entity) return;
    ClearTarget();
    if (!entity) return;
    target.SetEntity(entity);
    target.SetRange(0.0f);
    GetLinkRegistry()->Acquire(entity, this);
}

SEntity* MBot::GetTargetEntity() {
    if (!target.hasEntity) return nullptr;
    return target.GetEntity();
}

void MBot::OnSubjectDeleted(cLinkHandle* subject) {
    if (target.hasEntity && subject == static_cast<cLinkHandle*>(target.entity)) ClearTarget();
}

void MBot::SaveBase(cPropertySink& writer) const {
    writer.BeginTable("_process");
    writer.EndTable();
    writer.WriteField("level", cTypedValue::Int(level));
    writer.BeginTable("trgType");
    writer.WriteField(cPropertyKey::Index(0), cTypedValue::Bool(target.hasEntity));
    writer.WriteField(cPropertyKey::Index(1), cTypedValue::Bool(target.hasPoint));
    writer.EndTable();
    if (target.hasEntity) {
        writer.WriteField("eId", cTypedValue::Int(target.entityId));
        writer.WriteField("e", cTypedValue::Entity(target.entity));
    }
    if (target.hasPoint) writer.WriteField("pos", cTypedValue::Pointer(kTypeVector3, &target.point));
    writer.WriteField("range", cTypedValue::Float(target.Range()));
}

void MBot::LoadBase(cPropertyVisitor& reader) {
    reader.EnterTable("_process");
    reader.LeaveTable();
    // Read straight into the field: a kind's copies of level values are not refreshed here. A level
    // with no record behind it is not taken.
    int32_t savedLevel = level;
    reader.ReadOr("level", cTypedRef::Int(&savedLevel), cTypedValue::Int(level));
    if (savedLevel >= 0 && savedLevel < MBotClass::kLevelCount) level = savedLevel;

    bool hasEntity = false;
    bool hasPoint = false;
    reader.EnterTable("trgType");
    reader.ReadOr(cPropertyKey::Index(0), cTypedRef::Bool(&hasEntity), cTypedValue::Bool(false));
    reader.ReadOr(cPropertyKey::Index(1), cTypedRef::Bool(&hasPoint), cTypedValue::Bool(false));
    reader.LeaveTable();

    ClearTarget();
    if (hasEntity) {
        // The reference names the entity; the saved id is what the target kept beside it.
        void* entity = nullptr;
        reader.Read("e", cTypedRef::Entity(&entity));
        SetTargetEntity(static_cast<SEntity*>(entity));
    } else if (hasPoint) {
        cVector3 point;
        bool found = reader.HasField("pos");
        reader.Read("pos", cTypedRef::Vector3(&point));
        if (found && IsFinite(point)) SetTargetPosition(point.x, point.y, point.z);
    }
    float range = 0.0f;
    reader.ReadOr("range", cTypedRef::Float(&range), cTypedValue::Float(0.0f));
    if (HasTarget() && std::isfinite(range)) target.SetRange(range);
}

bool MBot::IsSeatComputerControlled(int32_t seat) const {
    if (!hostEntity) return true;
    return MNetEntity::IsSlotFreeOrFlagged(*hostEntity, MNetEntity::kRoleControllerBase + seat);
}

void MBot::UpdateIdleTime(float dt, MGun* gun) {
    if (HasTarget()) {
        idleTime = 0.0f;
        return;
    }
    idleTime += dt;
    const float restAfter = botClass ? botClass->noTargetTimeUntilRest : kRested;
    if (IsSeatComputerControlled(kGunSeat)) {
        if (idleTime > restAfter && idleTime < kRested) {
            idleTime = kRested;
            if (gun && gun->IsType(kTurningGunType)) gun->SetTargetToDefault();
        }
    } else if (idleTime == kRested) {
        idleTime = 0.25f * restAfter;
    }
}

bool MBot::IsGunnerTargetValid(const MGun* gun, SEntity* target) {
    if (!target || target->deadMeat) return false;
    if (!gun || !gun->parent || gun->parent->deadMeat) return false;
    return GetPartyRelation(gun->party, target->party) != 0;
}
