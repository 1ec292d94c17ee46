// Script functions that change who an entity belongs to and what it is called, and that take
// units and projectiles out of play.
#include "bindings/BindingFrame.h"
#include "core/DebugLog.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/bases/AirBase.h"
#include "units/GameUnit.h"
#include "units/ground/LandConvoy.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/naval/Shipyard.h"
#include "units/Vehicle.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/net/NetEntity.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kStationaryType = 54;
constexpr int32_t kTorpedoType = 43;

// Removes every entity of the world that answers one of the codes; the walk only queues them.
template <size_t N> void RemoveEveryOf(const int32_t (&codes)[N]) {
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return;
    std::vector<SEntity*> matches;
    for (SEntity* e = world->FirstEntity(); e; e = e->nextInWorld)
        for (int32_t code : codes)
            if (e->IsType(code)) {
                matches.push_back(e);
                break;
            }
    for (SEntity* e : matches)
        e->Remove(KillReason::kNone);
}

constexpr int32_t kPostEverywhere =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;

// A networked unit changes sides on every machine of a session (here at once); anything else
// here alone.
void SetPartyOf(SEntity* entity, int32_t party) {
    if (entity->IsType(EntityType::kNetEntity)) {
        MVehicleSetPartyMsg message(party);
        message.entityId = entity->Id();
        MNetEntity::PostMessage(entity, message, kPostEverywhere);
        return;
    }
    entity->SetPartyAndRace(party, entity->race, nullptr);
}

} // namespace

SCRIPT_BINDING(AddDamage) {
    SEntity* entity = f.Entity(0);
    auto* fragile = dynamic_cast<MFragile*>(entity);
    if (!fragile) return 0;
    const float amount = f.Number(1);
    const float before = fragile->hp;
    fragile->AddDamage(amount);
    DebugPrintf("AddDamage %s %.1f: hp %.1f -> %.1f", entity->GetName(), amount, before, fragile->hp);
    return 0;
}

SCRIPT_BINDING(SetRace) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    const int32_t race = f.Integer(1);
    if (entity->IsType(EntityType::kNetEntity)) {
        // Every machine of a session takes the new race (here at once).
        MVehicleSetRaceMsg message(race);
        message.entityId = entity->Id();
        MNetEntity::PostMessage(entity, message, kPostEverywhere);
    } else {
        entity->SetPartyAndRace(entity->party, race, nullptr);
    }
    return 0;
}

SCRIPT_BINDING(SetParty) {
    SEntity* entity = f.Entity(0);
    const int32_t party = f.Integer(1);
    if (!entity) return 0;
    SetPartyOf(entity, party);
    f.PushInt(party);
    return f.Results();
}

SCRIPT_BINDING(SetPartyID) {
    const int32_t party = f.Integer(1);
    if (SEntity* entity = EntityFromGameId(f.Integer(0) & 0xFFFF)) SetPartyOf(entity, party);
    f.PushInt(party);
    return f.Results();
}

SCRIPT_BINDING(SetGuiName) {
    SEntity* entity = f.Entity(0);
    if (entity) entity->SetGuiName(f.String(1), f.Count() > 2 && f.Bool(2) ? 1 : 0);
    return 0;
}

SCRIPT_BINDING(Kill) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    const int32_t reason = f.Count() >= 2 && f.Bool(1) ? KillReason::kSoft : KillReason::kHarm;
    // A squadron loses its planes, the last first, and stays itself.
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity)) {
        for (int32_t place = MPlaneSquadron::kPlaces - 1; place >= 0; --place)
            if (SEntity* plane = squadron->Plane(place)) plane->Remove(reason);
        return 0;
    }
    // A convoy loses its members in column order, and their places are emptied.
    if (MLandConvoy* convoy = MLandConvoy::FromEntity(entity)) {
        for (int32_t place = 0; place < convoy->MemberCount(); ++place) {
            if (SEntity* member = convoy->Member(place)) member->Remove(reason);
            convoy->ClearMember(place);
        }
        return 0;
    }
    entity->Remove(reason);
    return 0;
}

SCRIPT_BINDING(SetDeadMeat) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    // A plane goes into a spin and a ship sinks only once its hit points are spent.
    if (MPlane* plane = MPlane::FromEntity(entity))
        plane->ApplyFailure("spinning");
    else if (MShip* ship = MShip::FromEntity(entity))
        ship->MakeDeadMeat();
    else
        entity->deadMeat = true;
    return 0;
}

SCRIPT_BINDING(LandConvoyStart) {
    if (MLandConvoy* convoy = MLandConvoy::FromEntity(f.Entity(0))) convoy->Start();
    return 0;
}

SCRIPT_BINDING(LandConvoyStop) {
    if (MLandConvoy* convoy = MLandConvoy::FromEntity(f.Entity(0))) convoy->Stop();
    return 0;
}

SCRIPT_BINDING(LandConvoySetSpeed) {
    if (MLandConvoy* convoy = MLandConvoy::FromEntity(f.Entity(0))) convoy->SetSpeed(f.Number(1));
    return 0;
}

// The second entity's path part; none when it carries no path.
SCRIPT_BINDING(LandConvoySetPath) {
    if (MLandConvoy* convoy = MLandConvoy::FromEntity(f.Entity(0))) convoy->SetPath(GetEntityPath(f.Entity(1)));
    return 0;
}

SCRIPT_BINDING(KillStationaries) {
    RemoveEveryOf({kStationaryType});
    return 0;
}

SCRIPT_BINDING(KillBullets) {
    RemoveEveryOf({EntityType::kBullet, EntityType::kBomb, kTorpedoType});
    return 0;
}

SCRIPT_BINDING(Save) {
    return 0;
}

SCRIPT_BINDING(GetProperty) {
    SEntity* entity = f.Entity(0);
    SGameEntity* game = entity ? entity->AsGameEntity() : nullptr;
    if (!game) return 0;
    const cString key = f.String(1);
    // The network part answers first: "reconlevel" is a table of the three parties' levels, each
    // the forced level while one is forced.
    if (const MNetEntity* net = entity->GetNetEntity(); net && key.EqualsNoCase("reconlevel")) {
        net->FillReconLevels(f.NewTable());
        return f.Results();
    }
    cString text;
    game->GetPropertyText(text, key);
    // A property the entity does not answer pushes nothing.
    if (text.Length() != 0) {
        f.PushString(text);
        return f.Results();
    }
    // A ship answers its torpedoes, reserve and loaded tubes, as a number (-1: unlimited).
    if (const auto* ship = dynamic_cast<const MShip*>(entity); ship && key.EqualsNoCase("TorpedoStock")) {
        f.PushInt(ship->GetTorpedoCount());
        return f.Results();
    }
    // A shipyard answers its stock in a table ("stock" in any case).
    if (const auto* yard = dynamic_cast<const MShipyard*>(entity); yard && key.EqualsNoCase("stock")) {
        yard->WriteStockTable(f.NewTable());
        return f.Results();
    }
    // An air base answers its stock ("planes", "stock"), its slots and their number in a table.
    MAirBase* base = MAirBase::FromEntity(entity, false);
    const std::string name = key.CStr();
    const bool status = name == "planes" || name == "stock" || name == "slots" || name == "numSlots";
    if (base && status) base->WriteStatus(f.NewTable(), key.CStr());
    return f.Results();
}

SCRIPT_BINDING(AddUntouchableUnit) {
    SEntity* entity = f.Entity(0);
    if (SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr) unit->untouchable = true;
    return 0;
}

SCRIPT_BINDING(RemoveUntouchableUnit) {
    SEntity* entity = f.Entity(0);
    if (SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr) unit->untouchable = false;
    return 0;
}

// With four arguments the third is the weapon group and the fourth the switch; otherwise the
// third is the switch and the type changes in all 12 groups. A group or type outside the table is
// refused (the director reads a negative group as every group, which a script's group never is).
SCRIPT_BINDING(SetWeaponDirectorTargetEnable) {
    auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    MUnitHelperBot* director = unit ? unit->WeaponDirector() : nullptr;
    if (!director) return 0;
    const int32_t type = f.Integer(1);
    if (f.Count() == 4) {
        if (f.Integer(2) >= 0) director->SetTargetEnable(f.Integer(2), type, f.Bool(3));
    } else
        director->SetTargetEnable(-1, type, f.Bool(2));
    return 0;
}

SCRIPT_BINDING(IsUnitUntouchable) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    const SGameEntity* unit = entity->AsGameEntity();
    f.PushBool(unit && unit->untouchable);
    return f.Results();
}

namespace {

// The vehicles that a unit's turbo and visibility apply to: a squadron's planes up to its first
// empty place, or the vehicle itself; none for an entity that is no vehicle.
template <class Apply> void ForEachVehicleOf(SEntity* entity, Apply apply) {
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity)) {
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place) {
            auto* plane = dynamic_cast<MVehicle*>(squadron->Plane(place));
            if (!plane) break;
            apply(*plane);
        }
        return;
    }
    if (auto* vehicle = dynamic_cast<MVehicle*>(entity)) apply(*vehicle);
}

} // namespace

// Every other unit is a vehicle, and entities that are neither are left alone.
SCRIPT_BINDING(SetAiControl) {
    if (auto* unit = dynamic_cast<MVehicle*>(f.Entity(0))) unit->playerCommand = false;
    return 0;
}

SCRIPT_BINDING(IsPlayerControlled) {
    const auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    f.PushBool(unit && MNetEntity::IsPlayerControlled(unit->ownerSlot));
    return f.Results();
}

SCRIPT_BINDING(SetCheatTurbo) {
    SEntity* unit = f.Entity(0);
    const float factor = f.Number(1);
    ForEachVehicleOf(unit, [factor](MVehicle& vehicle) { vehicle.turboFactor = factor; });
    return 0;
}

SCRIPT_BINDING(SetVisibility) {
    SEntity* unit = f.Entity(0);
    const bool visible = f.Bool(1);
    ForEachVehicleOf(unit, [visible](MVehicle& vehicle) { vehicle.SetVisible(visible); });
    return 0;
}

namespace {

// Posts the role-owner message {role, slot, 1, last} for the unit on every route.
void PostRoleOwner(SEntity* unit, int32_t role, int32_t slot, bool last) {
    MRoleOwnerMsg message;
    message.entityId = unit->Id();
    message.entityWide = false;
    message.roleMask = static_cast<uint32_t>(role);
    message.playerIndex = static_cast<uint32_t>(slot);
    message.take = 1;
    message.last = last;
    MNetEntity::PostMessage(unit, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

} // namespace

// A squadron also marks its first plane as the player's.
SCRIPT_BINDING(SetPlayerControl) {
    SEntity* unit = f.Entity(0);
    // Before the scene runs there is no one to hand the unit to.
    if (!unit || !GetGameFlow() || GetGameFlow()->State() < cGameFlow::kStateInGame) return 0;
    PostRoleOwner(unit, 2, g_World->localPlayer, false);
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit))
        if (MPlane* first = MPlane::FromEntity(squadron->Plane(0))) first->SetPlayerControllable(true);
    return 0;
}

SCRIPT_BINDING(EnterPlayerToRole) {
    SEntity* unit = f.Entity(0);
    const int32_t role = f.Integer(1);
    const int32_t slot = f.Integer(2);
    if (unit) PostRoleOwner(unit, role, slot, true);
    return 0;
}

// The fire stance of a unit's command part: 0 hold fire, 1 free fire, 2 free fire and attack, 3
// attack only. Both switches travel as attribute messages; a squadron's hold fire keeps its chase
// switch, so 0 reads back as 3 there.
SCRIPT_BINDING(UnitSetFireStance) {
    MGameUnit* unit = GetCommandComponent(f.Entity(0));
    if (!unit) return 0;
    unit->SetFireStance(f.Integer(1));
    return 0;
}

SCRIPT_BINDING(UnitGetFireStance) {
    MGameUnit* unit = GetCommandComponent(f.Entity(0));
    if (!unit) return 0;
    if (const auto* squadron = dynamic_cast<MSquadronGameUnit*>(unit)) {
        f.PushInt(squadron->FireStanceValue());
    } else {
        f.PushInt(unit->freeFire ? 1 + (unit->freeAttack ? 1 : 0) : (unit->freeAttack ? 3 : 0));
    }
    return f.Results();
}
