#include "units/net/NetEntityFactory.h"
#include "units/ground/LandConvoy.h"

#include "core/math/Matrix4.h"
#include "net/messages/CreateMsgs.h"
#include "units/bases/AirBase.h"
#include "units/bases/Airfield.h"
#include "units/BulletClass.h"
#include "units/Formation.h"
#include "units/ground/LandFort.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/naval/LandingShip.h"
#include "units/net/NetEntity.h"
#include "units/net/NetTableSyncEntity.h"
#include "units/paths/PathEntities.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/TorpedoEntity.h"
#include "world/ObjectIds.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"

#include <algorithm>
#include <cmath>
#include <vector>

void MNetEntityFactory::FillFrom(MCreateMsg& message, int32_t classId, SEntity* unit, bool carryName) {
    message.classId = static_cast<uint32_t>(classId);
    if (!unit) return;
    message.unitId = unit->Id();
    const cMatrix4& world = unit->GetWorldMatrix();
    message.position = world.Translation();
    MatrixToAngles(world, message.rotation);
    const cVector3 firstRow = world.Axis(0);
    const float length = std::sqrt(firstRow.x * firstRow.x + firstRow.y * firstRow.y + firstRow.z * firstRow.z);
    message.scale = length < 1e-10f ? 0.0f : length;
    message.active = unit->active;
    message.hasControllers = !unit->IsType(42);
    message.isType5 = unit->IsType(5);
    if (const auto* vehicle = dynamic_cast<const MVehicle*>(unit); vehicle && message.isType5)
        message.type5Value = vehicle->CreationValue() & 7u;
    if (carryName) {
        message.hasName = true;
        message.name = cString(unit->GetName());
    }
    if (unit->parent) message.parentId = unit->parent->Id();
    message.party = static_cast<uint32_t>(std::clamp(unit->party, 0, 15));
    message.race = static_cast<uint32_t>(std::clamp(unit->race, 0, 15));
    if (const SGameEntity* game = unit->AsGameEntity()) {
        for (int32_t role = 0; role < MCreateMsg::kRoles; ++role) {
            message.roleOwners[static_cast<size_t>(role)] =
                static_cast<uint8_t>(std::clamp(game->roleAvailable[role], 0, 9));
            message.roleControllers[static_cast<size_t>(role)] =
                static_cast<int8_t>(std::clamp(game->roleOwner[role], 0, 8));
        }
        message.ownerPlayer = static_cast<uint32_t>(std::clamp(game->owner, 0, 9));
    }
    if (MNetEntity* net = unit->GetNetEntity()) {
        message.supportMarker = net->supportMarker & 0xFFFFu;
        message.resourceUsage = net->resourceUsage;
    }
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    const MFormation* formation = vehicle ? vehicle->formation : nullptr;
    if (!formation) return;
    message.inFormation = true;
    message.formationKind = static_cast<uint32_t>(std::clamp(formation->type, 0, 255));
    message.formationByte = static_cast<uint32_t>(std::clamp(formation->shape, 0, 255));
    const MVehicle* leader = formation->Leader();
    message.leaderId = leader ? leader->Id() : 0;
    message.isLeader = leader == vehicle;
    if (message.isLeader) return;
    for (int32_t i = 0; i < formation->Count(); ++i) {
        const MFormation::sSlot& slot = formation->Slot(i);
        if (slot.unitId != unit->Id()) continue;
        if (message.formationKind == MCreateMsg::kOffsetFormation) {
            message.formationPlace[0] = slot.relativePosition.x;
            message.formationPlace[1] = slot.relativePosition.y;
            message.formationPlace[2] = slot.relativePosition.z;
        } else if (formation->type == MFormation::kShipFormation) {
            for (size_t k = 0; k < 4; ++k) {
                message.formationPlace[2 * k] = slot.x[k];
                message.formationPlace[2 * k + 1] = slot.z[k];
            }
        }
        break;
    }
}

void MNetEntityFactory::ApplyFormation(const MCreateMsg& message, SEntity& entity) {
    auto* vehicle = dynamic_cast<MVehicle*>(&entity);
    if (!message.inFormation || !vehicle) return;
    if (message.isLeader) {
        MFormation* formation = vehicle->formation ? vehicle->formation : MFormation::Create(vehicle);
        formation->type = static_cast<int32_t>(message.formationKind);
        // Only the three shape tables lay a formation out.
        if (message.formationByte >= 1 && message.formationByte <= 3)
            formation->LayoutSlots(static_cast<int32_t>(message.formationByte));
        return;
    }
    SEntity* leader = message.leaderId ? GetObjectById(message.leaderId) : nullptr;
    if (!leader || leader == &entity) return;
    MNetEntity::JoinFormation(vehicle, leader);
    MFormation* formation = vehicle->formation;
    if (!formation || message.formationKind == MCreateMsg::kOffsetFormation) return;
    // The member's station as the host has it; the other members keep theirs.
    const int32_t count = formation->Count();
    std::vector<float> x(static_cast<size_t>(count) * 4);
    std::vector<float> z(static_cast<size_t>(count) * 4);
    for (int32_t i = 0; i < count; ++i) {
        const MFormation::sSlot& slot = formation->Slot(i);
        const bool member = slot.unitId == entity.Id();
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = static_cast<size_t>(i) * 4 + k;
            x[at] = member ? message.formationPlace[2 * k] : slot.x[k];
            z[at] = member ? message.formationPlace[2 * k + 1] : slot.z[k];
        }
    }
    formation->SetSlotValues(count, x.data(), z.data());
}

void MNetEntityFactory::ApplyCommonFields(const MCreateMsg& message, SEntity& entity) {
    entity.party = static_cast<int32_t>(message.party);
    entity.race = static_cast<int32_t>(message.race);
    SGameEntity* game = entity.AsGameEntity();
    if (!game) return;
    // Only what names a player slot, the computer or anyone is taken.
    for (int32_t role = 0; role < MCreateMsg::kRoles; ++role) {
        const int32_t owner = message.roleOwners[static_cast<size_t>(role)];
        if (owner <= SGameEntity::kRoleOpen) game->roleAvailable[role] = owner;
        const int32_t controller = message.roleControllers[static_cast<size_t>(role)];
        if (message.hasControllers && controller >= 0 && controller <= SGameEntity::kNoOwner)
            game->SetRoleOwner(role, controller);
    }
    if (message.ownerPlayer <= static_cast<uint32_t>(SGameEntity::kRoleOpen))
        game->owner = static_cast<int32_t>(message.ownerPlayer);
    if (MNetEntity* net = entity.GetNetEntity()) {
        net->supportMarker = message.supportMarker;
        // Only a finite usage is taken.
        if (std::isfinite(message.resourceUsage)) net->resourceUsage = message.resourceUsage;
    }
}

std::unique_ptr<SEntity> MNetEntityFactory::CreateStandardEntity(const MCreateMsg& message) {
    MVehicleClass* vehicleClass = GetVehicleClass(static_cast<int32_t>(message.classId), true);
    if (!vehicleClass) return nullptr;
    std::unique_ptr<SEntity> entity = vehicleClass->CreateInstance(message.unitId);
    if (entity && message.hasName) entity->SetName(message.name.CStr());
    return entity;
}

std::unique_ptr<SEntity> MNetEntityFactory::CreateEntity(const MCreateMsg& message) {
    if (dynamic_cast<const MNetTableSyncEntityCreateMsg*>(&message))
        return std::make_unique<MNetTableSyncEntity>(message.unitId);
    if (const auto* pathMessage = dynamic_cast<const MPathCreateMsg*>(&message)) {
        std::unique_ptr<SEntity> path = NetPath::CreateFromMessage(*pathMessage);
        if (message.hasName) path->SetName(message.name.CStr());
        return path;
    }
    if (const auto* bombMessage = dynamic_cast<const MBombCreateMsg*>(&message)) {
        // A projectile's class is a bullet class, not a unit class; the bomb is in the world at
        // once, flying or hanging where the host has it.
        SEntity* bomb = CreateProjectile(*bombMessage, MNetEntity::GetCurrentTick());
        if (!bomb) return nullptr;
        HangUnderParent(*bomb, message.parentId);
        // Named as its activation would name it: by the message, else by its class.
        const MBullet* projectile = dynamic_cast<const MBullet*>(bomb);
        if (message.hasName)
            bomb->SetName(message.name.CStr());
        else if (projectile && projectile->bulletClass && projectile->bulletClass->Name().CStr())
            bomb->SetName(projectile->bulletClass->Name().CStr());
        return std::unique_ptr<SEntity>(bomb);
    }
    if (const auto* gunMessage = dynamic_cast<const MGunCreateMsg*>(&message)) {
        MDeviceClass* deviceClass = GetDeviceClass(static_cast<int32_t>(message.classId), false);
        if (!deviceClass) return nullptr;
        std::unique_ptr<SEntity> entity =
            deviceClass->CreateEntity(static_cast<int32_t>(gunMessage->gunByte), message.unitId);
        if (auto* gun = dynamic_cast<MGun*>(entity.get())) gun->ApplyCreateMessage(*gunMessage);
        if (entity && message.hasName) entity->SetName(message.name.CStr());
        return entity;
    }
    if (const auto* squadronMessage = dynamic_cast<const MPlaneSquadronCreateMsg*>(&message)) {
        // A squadron is no class's unit: its plane class travels in the message, its planes follow
        // in messages of their own.
        auto squadron = std::make_unique<MPlaneSquadron>(true, message.unitId);
        if (!squadron->ApplyCreateMessage(*squadronMessage)) return nullptr;
        if (message.hasName) squadron->SetName(message.name.CStr());
        return squadron;
    }
    if (const auto* convoyMessage = dynamic_cast<const MLandConvoyCreateMsg*>(&message)) {
        // A convoy is no class's unit either: its block, path and members travel in the message.
        auto convoy = std::make_unique<MLandConvoy>(true, message.unitId);
        convoy->ApplyCreate(*convoyMessage);
        if (message.hasName) convoy->SetName(message.name.CStr());
        return convoy;
    }
    if (const auto* planeMessage = dynamic_cast<const MPlaneCreateMsg*>(&message)) {
        std::unique_ptr<SEntity> plane = CreateStandardEntity(message);
        if (!plane) return nullptr;
        cMatrix4 transform;
        MatrixFromAngles(transform, message.position, message.rotation, cVector3{1.0f, 1.0f, 1.0f});
        plane->SetLocalMatrix(transform);
        if (MPlane* made = MPlane::FromEntity(plane.get())) made->ApplyCreateMessage(*planeMessage);
        return plane;
    }
    std::unique_ptr<SEntity> entity = CreateStandardEntity(message);
    if (const auto* shipMessage = dynamic_cast<const MShipCreateMsg*>(&message))
        if (MShip* ship = entity ? MShip::FromEntity(entity.get()) : nullptr) ship->ApplyCreateMessage(*shipMessage);
    if (const auto* landingMessage = dynamic_cast<const MLandingShipCreateMsg*>(&message))
        if (auto* landingShip = dynamic_cast<MLandingShip*>(entity.get())) landingShip->ApplyLandingCreate(*landingMessage);
    if (const auto* fortMessage = dynamic_cast<const MLandFortCreateMsg*>(&message))
        if (auto* fort = dynamic_cast<MLandFort*>(entity.get())) fort->ApplyCreateMessage(*fortMessage);
    if (const auto* fieldMessage = dynamic_cast<const MAirfieldCreateMsg*>(&message))
        if (auto* field = dynamic_cast<MAirfield*>(entity.get())) field->ApplyCreateMessage(*fieldMessage);
    // A carrier's creation message brings its air base: stock, slots and their squadrons.
    if (const auto* carrierMessage = dynamic_cast<const MMothershipCreateMsg*>(&message))
        if (auto* carrier = dynamic_cast<MAirBaseCarrier*>(entity.get())) {
            AirBaseCreateState state;
            state.FromRecord(carrierMessage->airBase);
            carrier->AirBasePart().InitFromCreateState(state);
        }
    return entity;
}

void MNetEntityFactory::HangUnderParent(SEntity& projectile, uint16_t parentId) {
    SEntity* parent = parentId ? GetObjectById(parentId) : nullptr;
    const MBombEntity* bomb = MBombEntity::FromEntity(&projectile);
    if (!parent || parent == &projectile || (bomb && bomb->flying)) return;
    // The message carries the world placement: under the parent it becomes a local one.
    const cMatrix4 world = projectile.GetWorldMatrix();
    cMatrix4 local;
    world.Multiply(parent->GetInverseWorldMatrix(), local);
    projectile.SetParent(parent);
    projectile.SetLocalMatrix(local);
}

void MNetEntityFactory::ApplyToProjectile(const MBombCreateMsg& message, SEntity& projectile) {
    // The kinds take their own fields (a torpedo its run) in their override.
    if (MBombEntity* bomb = MBombEntity::FromEntity(&projectile)) bomb->ApplyCreateMessage(message);
}

SEntity* MNetEntityFactory::CreateProjectile(const MBombCreateMsg& message, int32_t currentTick) {
    return MBombEntity::CreateFromMessage(message, currentTick);
}
