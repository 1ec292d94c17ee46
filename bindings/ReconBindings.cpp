// Script functions of what each party knows of a unit (forced recon levels, the recon and sonar
// range factors) and of which player slot may take or holds a unit's roles.
#include "bindings/BindingFrame.h"
#include "environment/Environment.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/EntityControlMsgs.h"
#include "screens/hud/Selector.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "units/ground/LandConvoy.h"
#include "units/PartyRecon.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/net/NetEntity.h"
#include "world/GameModes.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"

#include <algorithm>

namespace {

constexpr int32_t kParties = MReconData::kPartyCount;
constexpr int32_t kNoSlot = 8;
constexpr int32_t kIslandCaptureModes = 3;
// The routing of a role change in an island-capture session: here and to the observers.
constexpr int32_t kRoleRouting = MNetEntity::kDeliverLocal | MNetEntity::kDeliverToObservers;

// The unit, then a squadron's planes (at most five) or a convoy's members, each with its recon.
template <class Apply> void ForUnitAndMembers(SEntity* unit, Apply apply) {
    if (!unit) return;
    if (MNetEntity* net = unit->GetNetEntity()) apply(*net);
    auto applyTo = [&apply](SEntity* member) {
        if (MNetEntity* net = member ? member->GetNetEntity() : nullptr) apply(*net);
    };
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit)) {
        for (int32_t place = 0; place < std::min(squadron->Count(), MPlaneSquadron::kPlaces); ++place)
            applyTo(squadron->PlaneAt(place));
    } else if (MLandConvoy* convoy = MLandConvoy::FromEntity(unit)) {
        for (int32_t place = 0; place < convoy->MemberCount(); ++place)
            applyTo(convoy->Member(place));
    }
}

MEnvironment* Environment() {
    return g_World ? g_World->environment.get() : nullptr;
}

// The nine roles' slots as a table at 1 to 9.
int32_t PushRoles(cBindingFrame& f, const int32_t (&roles)[SGameEntity::kRoleCount]) {
    cScriptValue table = f.NewTable();
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role)
        table.SetIndexInt(role + 1, roles[role]);
    return f.Results();
}

PlayerRecord* SlotRecordOf(cBindingFrame& f, int32_t n) {
    const int32_t slot = f.Integer(n);
    if (!g_World || slot < 0 || slot >= GameWorld::kSlots) return nullptr;
    return g_World->SlotRecord(slot);
}

} // namespace

// Parties outside 0..2 have no recon entry.
SCRIPT_BINDING(SetForcedReconLevel) {
    SEntity* unit = f.Entity(0);
    const int32_t level = f.Integer(1);
    const int32_t party = f.Integer(2);
    if (party < 0 || party >= kParties) return 0;
    ForUnitAndMembers(unit, [&](MNetEntity& net) { net.GetReconState(party).ForceLevel(level); });
    return 0;
}

SCRIPT_BINDING(ClearForcedReconLevel) {
    SEntity* unit = f.Entity(0);
    const int32_t party = f.Integer(1);
    if (party < 0 || party >= kParties) return 0;
    ForUnitAndMembers(unit, [&](MNetEntity& net) { net.GetReconState(party).ClearForced(); });
    return 0;
}

// The next periodic pass follows 3 s after this one.
SCRIPT_BINDING(ForceRecon) {
    SetReconTimer(-0.0001f);
    TickRecon(0.0f);
    return 0;
}

SCRIPT_BINDING(SetSimplifiedReconMultiplier) {
    if (MEnvironment* environment = Environment()) environment->simplifiedReconMultiplier = f.Number(0);
    return 0;
}

SCRIPT_BINDING(GetSimplifiedReconMultiplier) {
    MEnvironment* environment = Environment();
    f.PushFloat(environment ? environment->simplifiedReconMultiplier : 1.0f);
    return f.Results();
}

SCRIPT_BINDING(SetSimplifiedSonarMultiplier) {
    if (MEnvironment* environment = Environment()) environment->simplifiedSonarMultiplier = f.Number(0);
    return 0;
}

SCRIPT_BINDING(GetSimplifiedSonarMultiplier) {
    MEnvironment* environment = Environment();
    f.PushFloat(environment ? environment->simplifiedSonarMultiplier : 1.0f);
    return f.Results();
}

// Outside an island-capture session the unit changes here; there the change travels as the unit's
// message. Masks beyond the nine roles and slots beyond 0..8 change nothing.
SCRIPT_BINDING(SetRoleAvailable) {
    SEntity* entity = f.Entity(0);
    SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr;
    const int32_t mask = f.Integer(1);
    const int32_t slot = f.Integer(2);
    if (!unit || mask < 0 || mask > SGameEntity::kAllRoles || slot < 0 || slot > kNoSlot) return 0;
    const bool session = g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
    if (session && g_World->GetGameMode() <= kIslandCaptureModes) {
        MRoleAvailableMsg message(mask, slot);
        message.entityId = unit->Id();
        MNetEntity::PostMessage(unit, message, kRoleRouting);
        return 0;
    }
    unit->SetRoleAvailability(mask, slot);
    // A unit no active player may take any more goes to another player of its party; a unit closed
    // to every player (slot 8) is left where it is.
    if (session && slot < kNoSlot)
        if (cGameFlow* flow = GetGameFlow()) flow->AssignUnitsToPlayers(false);
    return 0;
}

SCRIPT_BINDING(GetRoleAvailable) {
    SEntity* entity = f.Entity(0);
    SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr;
    return unit ? PushRoles(f, unit->roleAvailable) : 0;
}

SCRIPT_BINDING(GetRoleOwner) {
    SEntity* entity = f.Entity(0);
    SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr;
    return unit ? PushRoles(f, unit->roleOwner) : 0;
}

SCRIPT_BINDING(GetPlayerIndexBySlot) {
    const PlayerRecord* record = SlotRecordOf(f, 0);
    f.PushInt(record ? record->slotIndex : 0);
    return f.Results();
}

SCRIPT_BINDING(GetValidPlayerInSlot) {
    const PlayerRecord* record = SlotRecordOf(f, 0);
    f.PushBool(record && record->used && record->present && !record->computer);
    return f.Results();
}

namespace {

GISelector* InGameSelector() {
    return g_InGameView ? g_InGameView->selector.get() : nullptr;
}

} // namespace

// The selector's next unit becomes the controlled one (none left: the idle camera or limbo).
SCRIPT_BINDING(ForceSelectUnit) {
    if (GISelector* selector = InGameSelector()) selector->SelectNextUnit();
    return 0;
}

// The controlled unit, nil without one.
SCRIPT_BINDING(GetSelectedUnit) {
    GISelector* selector = InGameSelector();
    f.PushEntity(selector ? selector->GetControlledUnit() : nullptr);
    return f.Results();
}

// A unit the local player may not take changes nothing.
SCRIPT_BINDING(SetSelectedUnit) {
    SEntity* unit = f.Entity(0);
    GISelector* selector = InGameSelector();
    if (unit && selector) selector->SetSelectedUnit(unit);
    return 0;
}

// MultiSelectUnit(slot, unit): the player in the slot on another machine selects the unit (id 0
// when the argument names none). Slots that no player can hold send nothing.
SCRIPT_BINDING(MultiSelectUnit) {
    const int32_t slot = f.Integer(0);
    SEntity* unit = f.OptionalEntity(1);
    if (!g_World || slot < 0 || slot >= kNoSlot) return 0;
    g_World->session.SendMultiSelectUnit(slot, unit ? unit->Id() : 0);
    return 0;
}

SCRIPT_BINDING(IsUnitSelectable) {
    SEntity* unit = f.Entity(0);
    f.PushBool(unit && IsUnitSelectable(unit, true));
    return f.Results();
}

SCRIPT_BINDING(IsLimboGuiActive) {
    f.PushBool(g_InGameView && g_InGameView->ShownInterface() == INTF_LIMBO);
    return f.Results();
}
