// The squadron's own messages (new leader, attack run) and its "_planeSquadron" save section.
#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "script/ScriptTableReader.h"
#include "units/GameUnitSnapshot.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "world/TerrainGrid.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>

bool MPlaneSquadron::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_PLANESQUADRON_SETLEADER:
        SetLeaderIndex(static_cast<const MPlaneSquadronSetLeaderMsg&>(message).leaderIndex);
        return true;
    case MT_PLANESQUADRON_ATTACKRUN:
        attackMode = static_cast<const MPlaneSquadronAttackRunMsg&>(message).flag ? 2 : 0;
        return true;
    case MT_ROLEOWNER:
    case MT_ROLEAVAILABLE:
    case MT_VEHICLE_SET_PARTY:
    case MT_VEHICLE_SET_RACE:
        // The squadron's seats, party and race are its planes' too.
        MVehicle::HandleMessage(message);
        for (int32_t place = 0; place < kPlaces; ++place)
            if (MPlane* plane = PlaneAt(place)) plane->HandleMessage(message);
        if (const auto* owner = dynamic_cast<const MRoleOwnerMsg*>(&message);
            owner && !owner->entityWide && owner->take == 0 && !owner->last)
            PassLeadToArmedFollower();
        return true;
    default:
        return MVehicle::HandleMessage(message);
    }
}

void MPlaneSquadron::PassLeadToArmedFollower() {
    MPlane* leader = Leader();
    if (!leader || leader->IsArmed(0)) return;
    for (int32_t place = 1; place < kPlaces; ++place) {
        MPlane* follower = PlaneAt(place);
        if (follower && follower->IsArmed(0) && follower->forcedDrop.load(std::memory_order_relaxed) == 0) {
            RequestLeader(follower);
            return;
        }
    }
}

void MPlaneSquadron::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_planeSquadron");
    visitor.BeginTable("planes");
    int32_t n = 0;
    for (int32_t place = 0; place < kPlaces; ++place)
        if (SEntity* plane = Plane(place)) visitor.WriteField(cPropertyKey::Index(n++), cTypedValue::Entity(plane));
    visitor.EndTable();
    visitor.WriteField("attackRun", cTypedValue::Int(attackMode));
    visitor.WriteField("numFollowers", cTypedValue::Int(numFollowers));
    visitor.WriteField("initialSize", cTypedValue::Int(initialSize));
    visitor.WriteField("psFormation", cTypedValue::Int(formation));
    visitor.WriteField("homeBase", cTypedValue::Entity(homeBaseId ? EntityFromGameId(homeBaseId) : nullptr));
    visitor.WriteField("collectedDamage", cTypedValue::Float(collectedDamage));
    visitor.WriteField("pCollectedDamage", cTypedValue::Float(peakCollectedDamage));
    visitor.WriteField("retreatInProgress", cTypedValue::Bool(retreatInProgress));
    const TerrainGridLayer* steep = SteepLayer();
    visitor.WriteField("avoidGridTanClimbAngle", cTypedValue::Float(steep ? steep->slope : 0.0f));
    visitor.BeginTable("gameUnit");
    visitor.EndTable();
    visitor.WriteField("isInsideHomeBase", cTypedValue::Bool(isInsideHomeBase));
    visitor.WriteField("classIndex", cTypedValue::Int(planeClass ? planeClass->ClassIndex() : -1));
    visitor.WriteField("climbAngleTangent", cTypedValue::Float(climbAngleTangent));
    visitor.BeginTable("PilotBotSettings");
    visitor.WriteField("maxattackalt", cTypedValue::Float(attackAltitude));
    visitor.WriteField("maxtravelalt", cTypedValue::Float(travelAltitude));
    visitor.WriteField("maxreleasealt", cTypedValue::Float(releaseAltitude));
    visitor.WriteField("travelspeed", cTypedValue::Float(travelSpeed.load(std::memory_order_relaxed)));
    visitor.WriteField("newtravelalt", cTypedValue::Bool(newTravelAlt));
    visitor.WriteField("newattackalt", cTypedValue::Bool(newAttackAlt));
    visitor.WriteField("newreleasealt", cTypedValue::Bool(newReleaseAlt));
    visitor.WriteField("newtravelspd", cTypedValue::Bool(newTravelSpeed));
    visitor.WriteField("enablealtrnd", cTypedValue::Bool(enableAltRandom));
    visitor.EndTable();
    visitor.WriteField("EQper", cTypedValue::Float(equipmentRatio));
    visitor.WriteField("EnableLAutDrop", cTypedValue::Bool(leaderAutoDrop));
    visitor.EndTable();
}

void MPlaneSquadron::ReadSaveRecord(cPropertyVisitor& visitor) {
    int32_t classIndex = -1;
    visitor.ReadOr("classIndex", cTypedRef::Int(&classIndex), cTypedValue::Int(-1));
    if (classIndex >= 0) planeClass = dynamic_cast<MPlaneClass*>(GetVehicleClass(classIndex, true));
    visitor.EnterTable("planes");
    // A squadron holds five planes: further saved entries are left alone.
    planeIds.fill(0);
    for (int32_t i = 0; i < kPlaces; ++i) {
        if (!visitor.HasField(cPropertyKey::Index(i))) break;
        void* entity = nullptr;
        visitor.Read(cPropertyKey::Index(i), cTypedRef::Entity(&entity));
        SetPlane(Count(), MPlane::FromEntity(static_cast<SEntity*>(entity)));
    }
    if (visitor.HasField(cPropertyKey::Index(kPlaces)))
        DebugPrintf("MPlaneSquadron %s: saved with more than %d planes; the rest are left out", GetName(), kPlaces);
    visitor.LeaveTable();
    visitor.ReadOr("attackRun", cTypedRef::Int(&attackMode), cTypedValue::Int(1));
    visitor.ReadOr("numFollowers", cTypedRef::Int(&numFollowers), cTypedValue::Int(0));
    visitor.ReadOr("initialSize", cTypedRef::Int(&initialSize), cTypedValue::Int(Count()));
    int32_t kind = 1;
    visitor.ReadOr("psFormation", cTypedRef::Int(&kind), cTypedValue::Int(1));
    SetFormation(kind);
    void* base = nullptr;
    visitor.Read("homeBase", cTypedRef::Entity(&base));
    homeBaseId = base ? static_cast<SEntity*>(base)->Id() : 0;
    visitor.ReadOr("collectedDamage", cTypedRef::Float(&collectedDamage), cTypedValue::Float(0.0f));
    visitor.ReadOr("pCollectedDamage", cTypedRef::Float(&peakCollectedDamage), cTypedValue::Float(0.0f));
    visitor.ReadOr("retreatInProgress", cTypedRef::Bool(&retreatInProgress), cTypedValue::Bool(false));
    visitor.ReadOr("isInsideHomeBase", cTypedRef::Bool(&isInsideHomeBase), cTypedValue::Bool(false));
    // The pilots' altitudes and speed; their timers stay as the second phase left them.
    if (visitor.HasField("PilotBotSettings")) {
        visitor.EnterTable("PilotBotSettings");
        const auto finite = [&visitor](const char* key, float& value) {
            float read = value;
            visitor.ReadOr(key, cTypedRef::Float(&read), cTypedValue::Float(value));
            if (std::isfinite(read)) value = read;
        };
        finite("maxattackalt", attackAltitude);
        finite("maxtravelalt", travelAltitude);
        finite("maxreleasealt", releaseAltitude);
        float speed = travelSpeed.load(std::memory_order_relaxed);
        finite("travelspeed", speed);
        travelSpeed.store(speed, std::memory_order_relaxed);
        visitor.ReadOr("newtravelalt", cTypedRef::Bool(&newTravelAlt), cTypedValue::Bool(newTravelAlt));
        visitor.ReadOr("newattackalt", cTypedRef::Bool(&newAttackAlt), cTypedValue::Bool(newAttackAlt));
        visitor.ReadOr("newreleasealt", cTypedRef::Bool(&newReleaseAlt), cTypedValue::Bool(newReleaseAlt));
        visitor.ReadOr("newtravelspd", cTypedRef::Bool(&newTravelSpeed), cTypedValue::Bool(newTravelSpeed));
        visitor.ReadOr("enablealtrnd", cTypedRef::Bool(&enableAltRandom), cTypedValue::Bool(enableAltRandom));
        visitor.LeaveTable();
    }
    visitor.ReadOr("EQper", cTypedRef::Float(&equipmentRatio), cTypedValue::Float(0.0f));
    // A share, whatever the file says.
    equipmentRatio = std::isfinite(equipmentRatio) ? std::clamp(equipmentRatio, 0.0f, 1.0f) : 0.0f;
    visitor.ReadOr("EnableLAutDrop", cTypedRef::Bool(&leaderAutoDrop), cTypedValue::Bool(true));
    // The climb layer is chosen again from the tangent it was chosen for. ("avoidGridTanClimbAngle"
    // is the steep layer's own tangent: choosing the climb layer from it would put a restored
    // squadron on the layer below the steep one, whatever it climbed at before.)
    float tangent = 0.0f;
    visitor.ReadOr("climbAngleTangent", cTypedRef::Float(&tangent), cTypedValue::Float(0.0f));
    ChooseAvoidLayers(tangent);
    AssignFormationSlots();
    if (MPlane* leader = Leader()) unitTypeId = leader->TypeCode();
}

void MPlaneSquadron::FillCreateMessage(MPlaneSquadronCreateMsg& out) const {
    out.squadronWord = static_cast<uint32_t>(GetVehicleClassSavedId(planeClass)) & 0x3FFu;
    out.entity = static_cast<uint16_t>(homeBaseId & 0xFFF);
    if (gameUnit) MGameUnitSnapshot(*gameUnit).ToRecord(out.orderState);
    out.small = behaviour;
    out.flag = reloadEnabled;
    out.value = climbAngleTangent;
}

void MPlaneSquadron::AnnounceUnitTo(PlayerRecord* player) {
    MPlaneSquadronCreateMsg create;
    MNetEntityFactory::FillFrom(create, 0, this, true);
    FillCreateMessage(create);
    MNetEntity::SendToPlayer(this, player, create);
}

bool MPlaneSquadron::ApplyCreateMessage(const MPlaneSquadronCreateMsg& message) {
    reloadEnabled = message.flag;
    behaviour = message.small;
    // The base and the command settings wait for the second phase, which makes the order part;
    // the base is taken as outside (a session parks the squadron inside in any case).
    receivedHomeBase = message.entity;
    receivedCommandSettings = std::make_unique<MGameUnitSnapshot>();
    receivedCommandSettings->FromRecord(message.orderState);
    ChooseAvoidLayers(message.value);
    // The class id comes from a peer: the registry refuses indices it does not hold.
    auto* cls = dynamic_cast<MPlaneClass*>(GetVehicleClass(static_cast<int32_t>(message.squadronWord), true));
    if (!cls) {
        DebugPrintLine("PlaneSquadron: create message names no plane class (%u)", message.squadronWord);
        return false;
    }
    SetPlaneClass(cls);
    return true;
}
