#include "mission/Objectives.h"

#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "mission/CaptionSequence.h"
#include "mission/MissionGameTime.h"
#include "net/MultiPlayer.h"
#include "net/NetObjects.h"
#include "net/messages/ObjectiveMsgs.h"
#include "units/bases/Airfield.h"
#include "units/ground/LandConvoy.h"
#include "units/air/PlaneSquadron.h"
#include "units/markers/MarkerManager.h"
#include "units/naval/Shipyard.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/ObjectIds.h"

#include <algorithm>

namespace {

// Engine strings live in the memory manager: none is kept in a static.
cString ArrowMarker() {
    return cString(MObjectives::kArrowMarker);
}

using mission_time::GameTime;

bool Usable(const SEntity* unit) {
    return unit && !unit->deadMeat && !unit->frozen;
}

// A squadron stands for its first plane.
const SEntity* MappedEntity(const SEntity* entity) {
    if (!entity) return nullptr;
    if (entity->IsType(EntityType::kPlaneSquadron)) return static_cast<const MPlaneSquadron*>(entity)->Plane(0);
    if (entity->IsType(EntityType::kVehicle)) return entity;
    return nullptr;
}

bool RefersTo(const MObjective& record, const SEntity* unit) {
    return std::any_of(record.positions.begin(), record.positions.end(),
                       [unit](const MObjectivePosition& p) { return p.entity == unit; });
}

} // namespace

MObjectives::MObjectives(int32_t playerSlot, MCaptionSequence* titles, MMarkerManager* markers)
    : slot(playerSlot), titles(titles), markers(markers) {
    const auto& names = GetGlobals()->objectiveSounds;
    for (int32_t i = 0; i < MObjectiveSounds::kCount; ++i)
        sounds.SetSound(i, names[static_cast<size_t>(i)]);
}

MObjectives::~MObjectives() = default;

MObjective* MObjectives::Find(const cString& id) const {
    for (const auto& record : objectiveList)
        if (record->HasId(id)) return record.get();
    return nullptr;
}

bool MObjectives::IsLocalSlot() const {
    return g_World && g_World->HasLocalPlayerSlot() && g_World->localPlayer == slot;
}

void MObjectives::Forward(MMultiMsg& message) const {
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeHost) return;
    if (slot < 0 || slot >= GameWorld::kSlots) return;
    const PlayerRecord* player = g_World->players[static_cast<size_t>(slot)];
    if (player && player->peer) g_World->session.SendToPeer(player->peer, message);
}

void MObjectives::Link(SEntity* unit) {
    cLinkRegistry* links = GetLinkRegistry();
    if (!links->IsLinked(unit, this)) links->Acquire(unit, this);
}

void MObjectives::Unlink(SEntity* unit) {
    GetLinkRegistry()->ReleaseIfLinked(unit, this);
}

// Groups, airfields and shipyards are looked at before the unit test: they are vehicles too.
template <class Visit> void MObjectives::ForEachUnit(SEntity* entity, Visit visit) {
    if (!entity) return;
    if (entity->IsType(EntityType::kPlaneSquadron)) {
        const auto* squadron = static_cast<const MPlaneSquadron*>(entity);
        for (int32_t place = 0; place < 5; ++place)
            if (SEntity* plane = squadron->Plane(place)) visit(plane);
    } else if (entity->IsType(MLandConvoy::kTypeCode)) {
        const auto* convoy = static_cast<const MLandConvoy*>(entity);
        for (int32_t place = 0; place < convoy->MemberCount(); ++place)
            if (SEntity* member = convoy->Member(place)) visit(member);
    } else if (entity->IsType(EntityType::kAirfield)) {
        // An airfield and a shipyard stand for their live buildings.
        if (const auto* airfield = dynamic_cast<const MAirfield*>(entity)) {
            std::vector<SEntity*> buildings;
            airfield->ActiveHangars(buildings);
            for (SEntity* building : buildings)
                visit(building);
        }
    } else if (entity->IsType(EntityType::kShipyard)) {
        if (const auto* shipyard = dynamic_cast<const MShipyard*>(entity)) {
            std::vector<ShipyardHangar> hangars;
            shipyard->CollectLivingHangars(hangars);
            for (const ShipyardHangar& hangar : hangars)
                if (SEntity* building = GetObjectById(hangar.object)) visit(building);
        }
    } else if (entity->IsType(EntityType::kVehicle)) {
        visit(entity);
    }
}

void MObjectives::Add(const cString& id, const cString& text, int32_t type, bool quiet) {
    auto record = std::make_unique<MObjective>(id, text, type, quiet);
    MObjAddMsg message;
    message.id = id;
    message.text = text;
    message.objectiveType = static_cast<uint32_t>(type);
    message.quiet = quiet;
    Forward(message);
    objectiveList.push_back(std::move(record));
    if (!quiet) AnnounceNew(*objectiveList.back());
    listChanged = true;
}

void MObjectives::AddEntity(const cString& id, SEntity* entity) {
    if (!entity) return;
    MObjAddEntityMsg message;
    message.id = id;
    message.entityId = entity->Id();
    Forward(message);
    ForEachUnit(entity, [&](SEntity* unit) { AddUnit(id, unit); });
}

void MObjectives::AddUnit(const cString& id, SEntity* unit) {
    if (!Usable(unit)) return;
    MObjective* record = Find(id);
    if (!record) return;
    Link(unit);
    record->positions.push_back({unit, {}});
    // Hidden objectives give no arrow and their units do not count as objective entities.
    if (!record->IsVisible()) return;
    if (markers) markers->AddEntityMarker(ArrowMarker(), unit);
    objectiveEntities.insert(unit);
}

void MObjectives::RemoveEntity(const cString& id, SEntity* entity) {
    if (!entity) return;
    MObjRemoveEntityMsg message;
    message.id = id;
    message.entityId = entity->Id();
    Forward(message);
    ForEachUnit(entity, [&](SEntity* unit) { RemoveUnit(id, unit); });
}

void MObjectives::RemoveUnit(const cString& id, SEntity* unit) {
    bool keptByOther = false;
    for (const auto& record : objectiveList) {
        if (record->HasId(id)) {
            std::erase_if(record->positions, [unit](const MObjectivePosition& p) { return p.entity == unit; });
        } else if (record->IsActive() && record->IsVisible() && RefersTo(*record, unit)) {
            keptByOther = true;
        }
    }
    if (keptByOther) return;
    // A hidden or finished record that still names the unit keeps the link, so that the unit's
    // leaving the world still reaches it.
    const bool stillNamed = std::any_of(objectiveList.begin(), objectiveList.end(),
                                        [unit](const auto& record) { return RefersTo(*record, unit); });
    if (!stillNamed) Unlink(unit);
    objectiveEntities.erase(unit);
    if (markers) markers->RemoveEntityMarker(ArrowMarker(), unit);
}

void MObjectives::AddPosition(const cString& id, const cVector3& point) {
    MObjAddPositionMsg message;
    message.id = id;
    message.position = point;
    Forward(message);
    MObjective* record = Find(id);
    if (!record) return;
    record->positions.push_back({nullptr, point});
    if (record->IsVisible() && markers) markers->AddPositionMarker(ArrowMarker(), point);
}

void MObjectives::RemovePosition(const cString& id, const cVector3& point) {
    MObjRemovePositionMsg message;
    message.id = id;
    message.position = point;
    Forward(message);
    MObjective* record = Find(id);
    if (!record) return;
    std::erase_if(record->positions, [&point](const MObjectivePosition& p) {
        return !p.entity && p.pos.x == point.x && p.pos.y == point.y && p.pos.z == point.z;
    });
    if (markers) markers->RemovePositionMarker(ArrowMarker(), point);
}

void MObjectives::Completed(const cString& id, const cString& message, bool quiet) {
    SetResult(id, message, quiet, true);
}

void MObjectives::Failed(const cString& id, const cString& message, bool quiet) {
    SetResult(id, message, quiet, false);
}

void MObjectives::SetResult(const cString& id, const cString& message, bool quiet, bool completed) {
    MObjective* record = Find(id);
    if (!record) return;
    AnnounceResult(*record, message, completed, quiet);
    RemoveMarkers(*record);
    // Removing the markers may not drop records, so the record is still there.
    record->state = completed ? MObjective::kCompleted : MObjective::kFailed;
    listChanged = true;
    if (completed) {
        MObjCompletedMsg out;
        out.id = record->id;
        out.message = message;
        out.quiet = quiet;
        Forward(out);
    } else {
        MObjFailedMsg out;
        out.id = record->id;
        out.message = message;
        out.quiet = quiet;
        Forward(out);
    }
}

void MObjectives::RemoveMarkers(MObjective& record) {
    // A hidden record keeps its places and its units.
    if (record.type == MObjective::kHidden) return;
    std::vector<SEntity*> units;
    for (const MObjectivePosition& position : record.positions) {
        if (position.entity) {
            units.push_back(position.entity);
            if (markers) markers->RemoveEntityMarker(ArrowMarker(), position.entity);
        } else if (markers) {
            markers->RemovePositionMarker(ArrowMarker(), position.pos);
        }
    }
    // The ID is copied: the removals walk the list that holds the record.
    const cString id = record.id;
    for (SEntity* unit : units)
        RemoveEntity(id, unit);
}

void MObjectives::AnnounceNew(const MObjective& record) {
    if (!IsLocalSlot()) return;
    if (record.type != MObjective::kPrimary && record.type != MObjective::kSecondary) return;
    DebugPrintf("objective new %s", record.id.CStr());
    sounds.Play(MObjectiveSounds::kNew, GameTime());
    if (record.text.Length() == 0) return;
    const cString title =
        record.type == MObjective::kSecondary ? cString(kSecondaryPrefix).Concat(record.text) : record.text;
    if (titles) titles->Add(title, cString(), nullptr);
}

void MObjectives::AnnounceResult(const MObjective& record, const cString& message, bool completed, bool quiet) {
    if (!IsLocalSlot()) return;
    if (record.type != MObjective::kPrimary && record.type != MObjective::kSecondary) return;
    DebugPrintf("objective %s %s", completed ? "completed" : "failed", record.id.CStr());
    if (!quiet) sounds.Play(completed ? MObjectiveSounds::kCompleted : MObjectiveSounds::kFailed, GameTime());
    if (message.Length() == 0) return;
    if (titles) titles->Add(message, cString(), nullptr);
}

void MObjectives::OnEntityRemoved(SEntity* entity) {
    Unlink(entity);
    for (const auto& record : objectiveList)
        std::erase_if(record->positions, [entity](const MObjectivePosition& p) { return p.entity == entity; });
    objectiveEntities.erase(entity);
}

void MObjectives::OnSubjectDeleted(cLinkHandle* subject) {
    // Only entities are linked.
    OnEntityRemoved(static_cast<SEntity*>(subject));
}

bool MObjectives::IsObjectiveEntity(const SEntity* entity) const {
    if (objectiveEntities.empty()) return false;
    const SEntity* unit = MappedEntity(entity);
    return unit && objectiveEntities.count(const_cast<SEntity*>(unit)) != 0;
}

bool MObjectives::ContainsEntity(const SEntity* entity) const {
    return entity && objectiveEntities.count(const_cast<SEntity*>(entity)) != 0;
}

const MObjective* MObjectives::FindObjectiveOf(const SEntity* entity) const {
    const SEntity* unit = MappedEntity(entity);
    if (!unit) return nullptr;
    for (const auto& record : objectiveList)
        if (RefersTo(*record, unit)) return record.get();
    return nullptr;
}

void MObjectives::ProcessMessage(MMultiMsg& message) {
    switch (message.type) {
    case MT_OBJ_CREATE:
        ApplyCreate(static_cast<const MObjCreateMsg&>(message));
        break;
    case MT_OBJ_ADD: {
        const auto& add = static_cast<const MObjAddMsg&>(message);
        Add(add.id, add.text, static_cast<int32_t>(add.objectiveType), add.quiet);
        break;
    }
    case MT_OBJ_ADD_ENTITY:
    case MT_OBJ_REMOVE_ENTITY: {
        const auto& change = static_cast<const MObjEntityMsg&>(message);
        // The entity was known when the message was found ready; one gone since is skipped.
        SEntity* entity = FindNetObject(change.entityId);
        if (!entity) break;
        if (message.type == MT_OBJ_ADD_ENTITY)
            AddEntity(change.id, entity);
        else
            RemoveEntity(change.id, entity);
        break;
    }
    case MT_OBJ_ADD_POSITION:
        AddPosition(static_cast<const MObjPositionMsg&>(message).id,
                    static_cast<const MObjPositionMsg&>(message).position);
        break;
    case MT_OBJ_REMOVE_POSITION:
        RemovePosition(static_cast<const MObjPositionMsg&>(message).id,
                       static_cast<const MObjPositionMsg&>(message).position);
        break;
    case MT_OBJ_COMPLETED:
    case MT_OBJ_FAILED: {
        const auto& result = static_cast<const MObjResultMsg&>(message);
        SetResult(result.id, result.message, result.quiet, message.type == MT_OBJ_COMPLETED);
        break;
    }
    default:
        break;
    }
}

void MObjectives::ApplyCreate(const MObjCreateMsg& message) {
    // The units of the dropped records leave the set and their links go.
    for (SEntity* unit : objectiveEntities)
        Unlink(unit);
    for (const auto& record : objectiveList)
        for (const MObjectivePosition& position : record->positions)
            if (position.entity) Unlink(position.entity);
    objectiveEntities.clear();
    objectiveList.clear();
    for (const MObjCreateMsg::Objective& received : message.objectives) {
        auto record = std::make_unique<MObjective>(received.id, received.text,
                                                   static_cast<int32_t>(received.objectiveType), false);
        record->state = static_cast<int32_t>(received.state);
        objectiveList.push_back(std::move(record));
    }
    for (const auto& record : objectiveList)
        AnnounceNew(*record);
    for (const MObjCreateMsg::Objective& received : message.objectives)
        for (const MObjectiveTarget& target : received.targets) {
            if (!target.hasEntity) {
                AddPosition(received.id, target.position);
            } else if (SEntity* entity = FindNetObject(target.entityId)) {
                AddEntity(received.id, entity);
            }
        }
    listChanged = true;
}
