#include "screens/hud/Selector.h"

#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiSection.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "mission/Achievements.h"
#include "mission/Scoring.h"
#include "net/MultiPlayer.h"
#include "screens/SessionChecks.h"
#include "screens/TypedChildLookup.h"
#include "screens/hud/ClassIconFrame.h"
#include "screens/hud/GunControl.h"
#include "screens/hud/PlaneHud.h"
#include "screens/map/Map.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/views/InGameView.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/PlayerUnit.h"
#include "units/UnitOrderType.h"
#include "units/UnitView.h"
#include "units/Vehicle.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/PowerupManager.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <algorithm>

// The screen pass goes by screen number: the plane-spawn screen has taken its choice of a frame's
// press before the selector reads its own inputs.
static_assert(GIPlaneSpawn::GIID_PLANESPAWN < GISelector::GIID_SELECTOR);

namespace {

int32_t LocalPlayer() {
    return g_World ? g_World->localPlayer : -1;
}

PlayerRecord* RecordOf(int32_t player) {
    if (!g_World || player < 0 || player >= static_cast<int32_t>(g_World->players.size())) return nullptr;
    return g_World->players[static_cast<size_t>(player)];
}

// The first slot of the unit's controller table; 8 (nobody) for an entity without one.
int32_t FirstController(SEntity* entity) {
    const SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr;
    return unit ? unit->roleAvailable[0] : SGameEntity::kRoleClosed;
}

// A formation member the local player may be handed: open to anyone or to the local player.
bool OpenToLocalPlayer(SEntity* entity) {
    const int32_t first = FirstController(entity);
    return first == SGameEntity::kRoleOpen || first == LocalPlayer();
}

bool IsFollower(SEntity* unit) {
    return unit && IsFormationFollower(unit);
}

MVehicle* AsVehicle(SEntity* entity) {
    return entity && entity->IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(entity) : nullptr;
}

// The plane a panel shows for the unit: the plane itself, or a squadron's leading plane.
MPlane* PanelPlane(SEntity* unit) {
    if (!unit) return nullptr;
    if (unit->IsType(EntityType::kPlaneSquadron)) {
        auto* squadron = dynamic_cast<MPlaneSquadron*>(unit);
        return squadron ? squadron->Leader() : nullptr;
    }
    return unit->IsType(EntityType::kPlane) ? MPlane::FromEntity(unit) : nullptr;
}

void SetAlpha(cGuiElement* element, float alpha) {
    if (element) element->SetAlpha(alpha);
}

void DeleteClones(std::vector<cGuiElement*>& clones) {
    for (cGuiElement* clone : clones)
        delete clone;
    clones.clear();
}

void ShowFrame(cGuiIcon* icon, int32_t frame) {
    if (icon) icon->ShowState(frame, cGuiIcon::kWhole, 1.0f);
}

void SetBar(cGuiIcon* bar, float fraction) {
    if (bar) bar->SetScale(fraction, 1.0f);
}

} // namespace

bool IsUnitSelectableForPlayer(SEntity* entity, int32_t player, bool allowOthers) {
    if (g_World && !g_World->spectatorEnabled) allowOthers = false;
    if (!entity || !entity->CheckStateFlags()) return false;
    const PlayerRecord* record = RecordOf(player);
    if (!record || entity->party != record->party) return false;
    // Planes, shipyards and airfields are never taken over directly. (Every unit is a vehicle, and
    // IsLiveUnit asks for one.)
    for (int32_t code : {EntityType::kPlane, EntityType::kBomb, EntityType::kShipyard, EntityType::kAirfield})
        if (entity->IsType(code)) return false;
    if (!IsLiveUnit(entity)) return false;
    const SGameEntity* unit = entity->AsGameEntity();
    if (!unit) return false;
    for (int32_t slot : unit->roleAvailable)
        if (slot == player || slot == SGameEntity::kRoleOpen) return true;
    return allowOthers && record->spectating && unit->roleAvailable[0] != SGameEntity::kRoleClosed;
}

bool IsUnitSelectable(SEntity* entity, bool allowOthers) {
    return IsUnitSelectableForPlayer(entity, LocalPlayer(), allowOthers);
}

bool IsUnitSelectableOrOwnSide(SEntity* entity) {
    if (session_checks::InSession()) {
        const PlayerRecord* record = RecordOf(LocalPlayer());
        return entity && record && entity->party == record->party;
    }
    return IsUnitSelectableForPlayer(entity, LocalPlayer(), true);
}

GISelector::GISelector(GVInGame& view) : GInterface(GIID_SELECTOR), view(view) {}

// The observer's own teardown drops the link to the controlled unit.
GISelector::~GISelector() {
    // The manager may have gone first at shut-down; its layers went with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    for (cGuiLayer* layer : {selectorRoot, unitRoot, powerupRoot})
        if (layer && gui->FindLayer(layer->GetLayerName()) == layer) gui->DeleteElement(layer);
}

void GISelector::Create() {
    selectionChanged = false;
    pendingNetId = 0;
    crewToggleState = 0;
    lastInterfaceId = 0;
    // A view built again starts with no remembered unit or weapon text, so the first panel
    // flashes its weapon text up.
    lastShownUnit = nullptr;
    lastWeaponText.clear();
    GInterface::Create();
    lastInterfaceEntity.reset();
    BuildGui();
    panel.Restart();
    // The unit panel appears with the selector's screen set, not before.
    if (unitRoot) unitRoot->SetVisible(false);
}

void GISelector::BuildGui() {
    // Without a GUI (a test of the selection alone) the panel has nothing to write to; it is built
    // once the GUI exists.
    cGuiManager* gui = cGuiManager::Instance();
    if (unitRoot || !gui) return;
    powerupRoot = gui->GetScreen("GUI_powerups", true, false);
    powerupIconTemplate = typed_child::FindIn<cGuiElement>(powerupRoot, "puptemplate_Icon");
    powerupCircleTemplate = typed_child::FindIn<cGuiElement>(powerupRoot, "circletemplate_Section");
    for (cGuiElement* element : {powerupIconTemplate, powerupCircleTemplate})
        if (element) element->SetVisible(false);

    unitRoot = gui->GetScreen("GUI_unit", true, false);
    unitName = typed_child::FindIn<cGuiText>(unitRoot, "unit_name_Text");
    if (unitName) unitName->SetAbsolutePosition(unitName->GetAbsolutePosition() + cVector3(0.006f, -0.005f, 0.0f));
    flagJp = typed_child::FindIn<cGuiIcon>(unitRoot, "FlagJP_Icon");
    flagUs = typed_child::FindIn<cGuiIcon>(unitRoot, "FlagUS_Icon");
    payloadIcon = typed_child::FindIn<cGuiIcon>(unitRoot, "unit_payload_Icon");
    hpDamageBar = typed_child::FindIn<cGuiIcon>(unitRoot, "unit_HP_damage_Icon");
    hpHealthyBar = typed_child::FindIn<cGuiIcon>(unitRoot, "unit_HP_healthy_Icon");
    commandIcon = typed_child::FindIn<cGuiIcon>(unitRoot, "unit_command_Icon");

    selectorRoot = gui->GetScreen("GUI_selector", true, false);
    selectorRoot->SetVisible(false);
    unitsGroup = typed_child::FindIn<cGuiElement>(selectorRoot, "Units_Group");
    closedUnitHud = typed_child::FindIn<cGuiElement>(unitsGroup, "ClosedUnitHUD_Group");
    medalIcon = typed_child::FindIn<cGuiIcon>(closedUnitHud, "Medal_Icon");
    medalText = typed_child::FindIn<cGuiText>(closedUnitHud, "Medal_Text");
    weaponInfo = typed_child::FindIn<cGuiText>(selectorRoot, "WeaponInfo_Text");
    if (closedUnitHud) closedUnitHud->SetVisible(true);
}

void GISelector::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(selectorRoot);
    out.push_back(unitRoot);
    out.push_back(powerupRoot);
}

void GISelector::OnShow() {
    if (!unitRoot) {
        BuildGui();
        ApplyShownState();
    }
    SetAlpha(weaponInfo, 0.0f);
    SetAlpha(medalIcon, 0.0f);
    SetAlpha(medalText, 0.0f);
    gameMode = g_World ? g_World->GetGameMode() : 0;
    RebuildUnitLists();
    powerupRefreshCountdown = 0;
}

void GISelector::OnHide() {
    lastShownUnit = nullptr;
    lastWeaponText.clear();
    DeleteClones(powerupIcons);
}

void GISelector::HideWeaponInfo() {
    if (weaponInfo) weaponInfo->DeleteAnimationTrack(0);
    SetAlpha(weaponInfo, 0.0f);
}

SEntity* GISelector::GetControlledUnit() const {
    return GetControlledEntity();
}

SEntity* GISelector::LastInterfaceEntity() const {
    return lastInterfaceEntity ? lastInterfaceEntity->Target() : nullptr;
}

void GISelector::ReleaseControlled() {
    if (!linked) return;
    if (cLinkRegistry* registry = cLinkRegistry::Instance()) registry->ReleaseIfLinked(linked, this);
    linked = nullptr;
}

void GISelector::SetControlledUnit(SEntity* unit) {
    // A ship handed back to its crew leaves the binoculars' view and points its turrets at their
    // rest angles again.
    if (MShip* ship = MShip::FromEntity(GetControlledUnit())) {
        ship->SetFireEffectsHidden(false);
        ship->ResetTurrets();
    }
    crewToggleState = 0;
    if (!IsUnitSelectableForPlayer(unit, LocalPlayer(), true)) unit = nullptr;
    SEntity* current = GetControlledUnit();
    // Selecting the controlled unit again refreshes the focus node.
    if (unit == current) SetPlayerUnit(unit);
    if (current) {
        if (linked == current) ReleaseControlled();
        if (MVehicle* vehicle = AsVehicle(current)) {
            vehicle->playerControl = false;
            vehicle->SetControlled(false);
        }
    }
    SetPlayerUnit(unit);
    if (unit) {
        GetLinkRegistry()->Acquire(unit, this);
        linked = unit;
        if (MVehicle* vehicle = AsVehicle(unit)) {
            vehicle->playerControl = true;
            vehicle->SetControlled(true);
        }
    }
}

void GISelector::RebuildPowerupIcons() {
    DeleteClones(powerupIcons);
    DeleteClones(powerupCircles);
    SEntity* controlled = GetControlledUnit();
    MPowerupManager* manager = MPowerupManager::Instance();
    if (!controlled || !manager || !powerupIconTemplate) return;
    // The manager lists a timed power-up once per use left (and a used-up one only on request):
    // the HUD shows each running one once, its last use included.
    MPowerupDisplayList lists;
    manager->CollectDisplayList(lists, false, true);
    std::vector<const MOwnedPowerup*> shown;
    const float now = GetWorldClock().worldTime;
    const float x = 0.935f + (IsGuiWideScreen() ? cGuiElement::kWideShift : 0.0f);
    const PlayerRecord* local = RecordOf(LocalPlayer());
    const size_t side = local && local->party == Party::kAxis ? 1 : 0;
    float y = 0.26f;
    const auto addIcon = [&](const MOwnedPowerup& owned) {
        cGuiElement* icon = powerupIconTemplate->Clone(powerupIconTemplate->GetParent());
        if (!icon) return false;
        icon->SetVisible(true);
        y += powerupIconTemplate->GetHeight() + 1.0f / 72.0f;
        icon->SetPosition(x, y, -100.0f);
        if (auto* picture = ClassCast<cGuiIcon>(icon)) {
            static constexpr float kWholeRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            const cString& texture = owned.powerupClass->sides[side].mapIconPicture;
            if (texture.Length() > 0) picture->SetStateTextureName(1, texture, kWholeRect);
            ShowFrame(picture, 1);
        }
        powerupIcons.push_back(icon);
        return true;
    };
    for (MOwnedPowerup* owned : lists.permanents)
        if (owned && owned->powerupClass && owned->AffectsEntity(controlled, *manager)) addIcon(*owned);
    for (const MPowerupDisplayList::Entry& entry : lists.held) {
        const MOwnedPowerup* owned = entry.owned;
        if (!owned || !owned->powerupClass || entry.durationEnd <= now ||
            std::find(shown.begin(), shown.end(), owned) != shown.end() || !owned->AffectsEntity(controlled, *manager))
            continue;
        shown.push_back(owned);
        if (!addIcon(*owned) || !powerupCircleTemplate) continue;
        cGuiElement* circle = powerupCircleTemplate->Clone(powerupCircleTemplate->GetParent());
        if (!circle) continue;
        circle->SetVisible(true);
        circle->SetPosition(x, y - 1.0f / 120.0f, -99.0f);
        const float duration = owned->powerupClass->duration;
        if (auto* section = ClassCast<cGuiSection>(circle))
            section->SetValues(duration > 0.0f ? (entry.durationEnd - now) / duration : 0.0f, 0.0f, 0.0f, 1.0f);
        powerupCircles.push_back(circle);
    }
}

void GISelector::ApplyPendingNetId() {
    if (pendingNetId == 0) return;
    SEntity* unit = GetObjectById(static_cast<uint16_t>(pendingNetId));
    // The unit may not have arrived yet: the look-up repeats until it has.
    if (!unit || !unit->CheckStateFlags()) return;
    pendingNetId = 0;
    SetSelectedUnit(unit);
}

void GISelector::EnterUnitView() {
    // A new unit view starts without the last unit's targets and order mode.
    if (view.commandHandler) view.commandHandler->ResetTargetCycle();
    view.SelectInterface(INTF_SCENE3D, GetViewEntity(GetControlledUnit()));
}

void GISelector::LeaveUnitView(bool idleFromLimbo) {
    if (!view.IsSettled()) return;
    view.SelectInterface(idleFromLimbo && view.ShownInterface() == INTF_LIMBO && session_checks::InSession()
                             ? INTF_IDLECAMERA
                             : INTF_LIMBO,
                         nullptr);
}

void GISelector::SetSelectedUnit(SEntity* unit) {
    if (!IsUnitSelectableForPlayer(unit, LocalPlayer(), true)) return;
    SetControlledUnit(unit);
    if (GetControlledUnit())
        EnterUnitView();
    else
        LeaveUnitView(false);
}

void GISelector::ApplySelection() {
    selectionChanged = false;
    RebuildUnitLists();
    ValidateSelection();
    if (!mainList.empty()) {
        SetControlledUnit(GetSelectedEntry());
        if (GetControlledUnit()) EnterUnitView();
        return;
    }
    SetControlledUnit(nullptr);
    LeaveUnitView(true);
}

void GISelector::SelectNextUnit() {
    selectionChanged = false;
    // A player who controls nothing takes the selection's first choice: stepping on from it gave
    // the unit after the one the selection starts with (in a duel, the one of the lobby's class).
    const bool fromNothing = GetControlledUnit() == nullptr;
    RebuildUnitLists();
    if (!fromNothing) HandleSelectionInput(true, false, false, false);
    ApplySelection();
}

void GISelector::CheckControlledUnit() {
    const PlayerRecord* record = RecordOf(LocalPlayer());
    SEntity* controlled = GetControlledUnit();
    if (record && !record->spectating && controlled && session_checks::InSession() &&
        !IsUnitSelectableForPlayer(controlled, LocalPlayer(), true))
        ApplySelection();
}

namespace {

// The first unit or squadron of the world that the player may take as its own.
SEntity* FirstOwnSelectable(int32_t player) {
    const WorldOperator* objects = g_World ? g_World->worldObjects.get() : nullptr;
    for (SEntity* e = objects ? objects->FirstEntity() : nullptr; e; e = e->nextInWorld)
        if ((e->IsType(EntityType::kVehicle) || e->IsType(EntityType::kPlaneSquadron)) &&
            IsUnitSelectableForPlayer(e, player, false))
            return e;
    return nullptr;
}

} // namespace

void GISelector::UpdateSpectating(cGuiElement* spectatorNotice) {
    const int32_t local = LocalPlayer();
    if (PlayerRecord* record = RecordOf(local)) {
        SEntity* own = FirstOwnSelectable(local);
        bool spectating = own == nullptr;
        if (record->spectating && own) {
            SetSelectedUnit(own);
            spectating = GetControlledUnit() == nullptr;
        }
        record->spectating = spectating;
        if (spectatorNotice && g_World->spectatorEnabled) spectatorNotice->SetVisible(spectating);
    }
    const int32_t player = spectatorTurn;
    spectatorTurn = (spectatorTurn + 1) % 8;
    if (player == local) return;
    if (PlayerRecord* other = RecordOf(player)) other->spectating = FirstOwnSelectable(player) == nullptr;
}

void GISelector::OnInterfaceSelected(int32_t id, SEntity* entity) {
    if (crewToggleState != 0) return;
    lastInterfaceId = id;
    if (entity != LastInterfaceEntity())
        lastInterfaceEntity = entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
}

SEntity* GISelector::GetSelectedEntry() const {
    if (position.index < 0) return nullptr;
    const std::vector<SEntity*>& list = position.inFormation ? formationList : mainList;
    return position.index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(position.index)] : nullptr;
}

GISelector::sPosition GISelector::FindInMainList(SEntity* unit) const {
    // A follower stands in the main list through its leader.
    if (IsFollower(unit)) unit = GetFormationLeader(unit);
    const auto at = std::find(mainList.begin(), mainList.end(), unit);
    if (!unit || at == mainList.end()) return {};
    return {false, static_cast<int32_t>(at - mainList.begin())};
}

GISelector::sPosition GISelector::FindInFormationList(SEntity* unit) const {
    if (unit && IsFormationLeader(unit)) return FindInMainList(unit);
    if (IsFollower(unit)) {
        const auto at = std::find(formationList.begin(), formationList.end(), unit);
        if (at != formationList.end())
            return {formationList.size() > 1, static_cast<int32_t>(at - formationList.begin())};
    }
    return {};
}

void GISelector::RebuildUnitLists() {
    SEntity* controlled = GetControlledUnit();
    const bool refindPosition =
        position.inFormation ? !IsFollower(controlled) : IsFollower(controlled) && formationList.size() > 1;
    mainList.clear();
    formationList.clear();
    const int32_t local = LocalPlayer();
    const WorldOperator* objects = g_World ? g_World->worldObjects.get() : nullptr;
    for (SEntity* e = objects ? objects->FirstEntity() : nullptr; e; e = e->nextInWorld) {
        if (!IsUnitSelectableForPlayer(e, local, true)) continue;
        if (IsFollower(e)) {
            // A follower is listed itself only when its leader cannot be taken.
            MVehicle* leader = GetFormationLeader(e);
            if (!leader || IsUnitSelectableForPlayer(leader, local, true)) continue;
        }
        mainList.push_back(e);
    }
    if (MVehicle* leader = controlled ? GetFormationLeader(controlled) : nullptr) {
        if (OpenToLocalPlayer(leader)) formationList.push_back(leader);
        if (const MFormation* formation = leader->formation)
            for (int32_t i = 0; i < formation->Count(); ++i) {
                MVehicle* member = formation->Unit(i);
                if (member && member != leader && OpenToLocalPlayer(member)) formationList.push_back(member);
            }
    }
    if (refindPosition && controlled && GetSelectedEntry() == controlled) {
        position = FindInFormationList(controlled);
        if (position.index == -1) position = FindInMainList(controlled);
    }
    ValidateSelection();
    if (selectionChanged) ApplySelection();
}

namespace {

constexpr int32_t kDuelMode = 4;
// The kinds of the lobby's duel unit types 0 to 6 (light and heavy cruisers are one kind).
constexpr VehicleKind kDuelKinds[] = {VehicleKind::Destroyer,  VehicleKind::Cruiser,     VehicleKind::Cruiser,
                                      VehicleKind::BattleShip, VehicleKind::TorpedoBoat, VehicleKind::Submarine,
                                      VehicleKind::Fighter};

// The kind a session's duel is fought in, as the lobby set it; None in any other match.
VehicleKind DuelKind() {
    if (!g_World || !session_checks::InSession() || g_World->GetGameMode() != kDuelMode) return VehicleKind::None;
    const int32_t setting = GIMultiGameLobby::Settings().values[kSettingUnitType];
    return setting >= 0 && setting < static_cast<int32_t>(std::size(kDuelKinds)) ? kDuelKinds[setting]
                                                                                 : VehicleKind::None;
}

VehicleKind KindOf(SEntity* unit) {
    const auto* vehicle = dynamic_cast<MVehicle*>(unit);
    const MVehicleClass* vehicleClass = vehicle ? vehicle->VehicleClass() : nullptr;
    return vehicleClass ? vehicleClass->Kind() : VehicleKind::None;
}

} // namespace

int32_t GISelector::FirstChoice() const {
    // A duel's player starts in a unit of the duel's class when the side has one: the lobby named
    // it, and the scene's list may begin with another kind.
    const VehicleKind duel = DuelKind();
    if (duel != VehicleKind::None)
        for (size_t i = 0; i < mainList.size(); ++i)
            if (KindOf(mainList[i]) == duel) return static_cast<int32_t>(i);
    return 0;
}

void GISelector::ValidateSelection() {
    const int32_t mainCount = static_cast<int32_t>(mainList.size());
    if (position.index == -1 && mainCount > 0) {
        position = {false, FirstChoice()};
        DebugPrintf("GISelector: starts with %s (%d of %d)", mainList[static_cast<size_t>(position.index)]->GetName(),
                    position.index + 1, mainCount);
    }
    const size_t activeCount = (position.inFormation ? formationList : mainList).size();
    if (mainCount > 0 && static_cast<size_t>(position.index) >= activeCount) position = {false, 0};
    SEntity* entry = GetSelectedEntry();
    if (!entry)
        position = {false, -1};
    else if (!IsUnitSelectableForPlayer(entry, LocalPlayer(), true))
        position = {false, mainCount > 1 ? 0 : -1};
}

void GISelector::HandleSelectionInput(bool next, bool previous, bool previousMember, bool nextMember) {
    SEntity* controlled = GetControlledUnit();
    const int32_t requested = view.RequestedInterface();
    // The base screens use these inputs themselves; over the map they step the units again.
    const bool mapShown = view.map && view.map->ShouldBeVisible();
    if ((requested == INTF_AIRBASE || requested == INTF_SHIPYARD) && !mapShown && controlled) return;

    const int32_t mainCount = static_cast<int32_t>(mainList.size());
    if (mainCount > 1 || (controlled && !IsLiveUnit(controlled))) {
        if (next || previous) {
            if (position.inFormation) position = FindInMainList(GetSelectedEntry());
            if (next)
                position.index = position.index + 1 >= mainCount ? 0 : position.index + 1;
            else
                position.index = position.index - 1 < 0 ? mainCount - 1 : position.index - 1;
            position.inFormation = false;
            selectionChanged = true;
        }
    }

    const int32_t memberCount = static_cast<int32_t>(formationList.size());
    if (memberCount > 1 && !selectionChanged && (nextMember || previousMember)) {
        int32_t index;
        if (nextMember)
            index = !position.inFormation ? 1 : (position.index + 1 >= memberCount ? 0 : position.index + 1);
        else
            index = !position.inFormation ? memberCount - 1
                                          : (position.index - 1 < 0 ? memberCount - 1 : position.index - 1);
        if (index == 0)
            position = FindInMainList(formationList[0]);
        else
            position = {true, index};
        selectionChanged = true;
    }
}

void GISelector::Update(float time) {
    if (!isShown) return;
    const cGameFlow* flow = GetGameFlow();
    // Every second update while the game runs: the manager's lists change seldom.
    if (!(flow && flow->IsPaused()) && --powerupRefreshCountdown <= 0) {
        powerupRefreshCountdown = 2;
        RebuildPowerupIcons();
    }
    // Badges the scoring granted since the last frame join the notice queue.
    if (auto* scoring = g_World ? dynamic_cast<MScoring*>(g_World->Scoring()) : nullptr)
        for (const cString& code : scoring->TakeAwardNotices())
            ShowAward(code.CStr());
    if (panel.StepAwards(time)) ShowAwardNotice();
    ApplyPendingNetId();
    if (closedUnitHud) closedUnitHud->SetVisible(true);
    SEntity* controlled = GetControlledUnit();
    position = FindInFormationList(controlled);
    if (position.index == -1) position = FindInMainList(controlled);
    // The pad's Left and Right are also the plane-spawn screen's choice: a press it took this frame
    // (it updates before the selector) does not change the unit as well.
    const GIPlaneSpawn* spawn = view.planeSpawn.get();
    const bool spawnTookPress = spawn && spawn->IsShown() && spawn->TookChoicePress();
    HandleSelectionInput(!spawnTookPress && InputIsActionDown(kNextUnit),
                         !spawnTookPress && InputIsActionDown(kPreviousUnit), InputIsActionDown(kPreviousMember),
                         InputIsActionDown(kNextMember));
    UpdateUnitPanel();
    HandleCrewToggle(InputIsActionDown(kCrewToggle));
}

namespace {

// The squadron's command part while the squadron's gunners are forced to their guns.
bool ForcedGunners(SEntity* unit) {
    const MPlaneSquadron* squadron = unit ? MPlaneSquadron::FromEntity(unit) : nullptr;
    return squadron && squadron->GameUnit() && squadron->GameUnit()->forcedGunnerMode;
}

// A squadron's leading plane (null for anything else).
SEntity* LeadingPlane(SEntity* unit) {
    const MPlaneSquadron* squadron = unit ? MPlaneSquadron::FromEntity(unit) : nullptr;
    return squadron ? squadron->Plane(0) : nullptr;
}

constexpr int32_t kMothership = 9;
constexpr int32_t kLevelBomber = 16;
constexpr int32_t kLargeReconPlane = 22;

} // namespace

void GISelector::HandleCrewToggle(bool pressed) {
    SEntity* unit = GetControlledUnit();
    if (!unit || view.mapShown) return;
    for (int32_t code : {kMothership, EntityType::kAirfield, EntityType::kShipyard})
        if (unit->IsType(code)) return;
    if (unit->IsType(EntityType::kPlaneSquadron) && ForcedGunners(unit)) {
        if (crewToggleState == 0) ToggleCrewPosition();
    } else if (pressed) {
        ToggleCrewPosition();
    }
}

void GISelector::ToggleCrewPosition() {
    SEntity* unit = GetControlledUnit();
    if (crewToggleState == 1) {
        crewToggleState = 0;
        if (SEntity* back = LastInterfaceEntity()) view.SelectInterface(lastInterfaceId, back);
        return;
    }
    if (crewToggleState != 0) return;
    SEntity* plane = LeadingPlane(unit);
    if (!plane) return;
    if (lastInterfaceId == INTF_PLANE) {
        if (!plane->IsType(kLevelBomber) && !plane->IsType(kLargeReconPlane)) return;
        crewToggleState = 1;
        view.SelectInterface(INTF_PLANEBOMBER, plane);
    } else if (lastInterfaceId == INTF_PLANEBOMBER) {
        const SGameEntity* squadron = unit->AsGameEntity();
        const int32_t pilotSlot = squadron ? squadron->roleAvailable[8] : SGameEntity::kRoleClosed;
        if (ForcedGunners(unit) || (pilotSlot != SGameEntity::kRoleOpen && pilotSlot != LocalPlayer())) return;
        crewToggleState = 1;
        view.SelectInterface(INTF_PLANE, plane);
    }
}

void GISelector::ShowAward(const char* code) {
    MAchievements* achievements = GetAchievements();
    if (!achievements || !code) return;
    const cString key(code);
    panel.QueueAward(achievements->GetName(key).CStr(), achievements->GetTexture(key).CStr());
}

void GISelector::ShowAwardNotice() {
    if (medalIcon) {
        const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        medalIcon->SetStateTextureName(0, cString(panel.MedalTexture().c_str()), whole);
        ShowFrame(medalIcon, 0);
        medalIcon->ReapplyState();
    }
    if (medalText) medalText->SetText(cString(panel.MedalText().c_str()), true);
    SetAlpha(medalIcon, 1.0f);
    SetAlpha(medalText, 1.0f);
}

std::string GISelector::ShownWeaponText(SEntity* unit) const {
    // A plane shows what the plane HUD has in hand; the unit the gun control aims with names its
    // weapon group, and a unit without one "No weapon".
    if (const MPlane* plane = PanelPlane(unit)) {
        const GIPlaneHud* hud = view.planeHud.get();
        const bool ordnance = hud && hud->InOrdnanceMode() && hud->Plane() == plane;
        const GIPlaneHud::sOrdnance load = GIPlaneHud::OrdnanceOf(*plane);
        return cUnitPanel::PlaneWeaponText(ordnance, load.kind, load.count, plane->hasPilotGuns);
    }
    const GIGunControl* guns = view.gunControl.get();
    int32_t role = GIGunControl::kLookRole;
    if (guns && unit && unit == guns->Ship())
        role = guns->WeaponRole();
    else if (const auto* vehicle = dynamic_cast<const MVehicle*>(unit))
        // A unit the gun control does not hold yet starts on its first weapon.
        role = GIGunControl::FirstRole(GIGunControl::AvailableRoles(*vehicle));
    // A ship counts what it can still fire: the loaded tubes and the reserve.
    const MShip* ship = MShip::FromEntity(unit);
    const int32_t torpedoes = ship ? std::max(ship->torpedoStock, 0) + ship->LoadedTorpedoCount() : 0;
    return cUnitPanel::GunRoleText(role, ship != nullptr, torpedoes);
}

void GISelector::ShowWeaponText(SEntity* unit, const std::string& text) {
    const bool changed = unit != lastShownUnit || !cString(text.c_str()).EqualsNoCase(lastWeaponText.c_str());
    if (changed) {
        if (unit && (unit->IsType(EntityType::kAirfield) || unit->IsType(EntityType::kShipyard))) {
            if (weaponInfo) weaponInfo->DeleteAnimationTrack(0);
            SetAlpha(weaponInfo, 0.0f);
        } else {
            SetAlpha(weaponInfo, 1.0f);
            // A new weapon flashes up, except a plane's ordnance counting down in the ordnance mode.
            const GIPlaneHud* hud = view.planeHud.get();
            if (!(hud && hud->InOrdnanceMode())) FlashWeaponInfo();
        }
    }
    if (weaponInfo) weaponInfo->SetText(cString(text.c_str()), true);
    lastWeaponText = text;
}

void GISelector::FlashWeaponInfo() {
    if (!weaponInfo) return;
    weaponInfo->DeleteAnimationTrack(0);
    SetAlpha(weaponInfo, kWeaponFlashAlpha);
    if (auto* fade = static_cast<cGuiFadeTrack*>(weaponInfo->GetAnimationTrack(0)))
        fade->SetFade(1.0f, (1.0f - kWeaponFlashAlpha) / kWeaponFlashSeconds);
}

void GISelector::UpdateUnitPanel() {
    RebuildUnitLists();
    SEntity* controlled = GetControlledUnit();
    SEntity* unit = controlled ? controlled : GetSelectedEntry();
    // While the plane-spawn screen is up the plane it offers is shown.
    if (const GIPlaneSpawn* spawn = view.planeSpawn.get(); spawn && spawn->IsShown() && spawn->OfferedPlane())
        unit = spawn->OfferedPlane();
    shownUnit = unit;
    // A squadron without its leading plane has nothing to show.
    if (unit && unit->IsType(EntityType::kPlaneSquadron) && !PanelPlane(unit)) return;
    // Over the map the weapon text is not the player's business: it stays hidden.
    const bool mapShown = view.map && view.map->ShouldBeVisible();
    if (!mapShown) {
        weaponText = ShownWeaponText(unit);
        ShowWeaponText(unit, weaponText);
    }
    lastShownUnit = unit;
    payloadFrame = 3;
    if (unit) ShowPanelHealth();
    ShowFrame(payloadIcon, payloadFrame);
    if (mapShown) HideWeaponInfo();
}

void GISelector::ShowPanelHealth() {
    SEntity* controlled = GetControlledUnit();
    SEntity* unit = shownUnit;
    MPlane* plane = PanelPlane(unit);
    const MGameUnit* command = GetCommandComponent(unit);
    const UnitOrderType* order = command ? command->GetCurrentOrder() : nullptr;
    commandFrame = cUnitPanel::CommandIconFrame(order ? order->GetName() : "", false);
    ShowFrame(commandIcon, commandFrame);
    if (unitName) unitName->SetTextWithWidth(cString(unit->GetGuiName()), -1.0f, true);
    if (controlled) {
        ownSideFlag = controlled->party == Party::kAllied;
        if (flagUs) flagUs->SetVisible(ownSideFlag);
        if (flagJp) flagJp->SetVisible(!ownSideFlag);
    }
    if (unit->IsType(EntityType::kCommandBuilding)) {
        payloadFrame = 0;
    } else {
        const MVehicle* vehicle = plane ? plane : AsVehicle(unit);
        payloadFrame = GetClassIconFrame(vehicle ? vehicle->VehicleClass() : nullptr);
    }
    // A squadron shows its leading plane's health.
    if (plane) unit = plane;
    const float health = unit->GetHpFraction();
    if (MShip* ship = MShip::FromEntity(unit)) {
        const MShipDamageControl& damage = ship->damageControl;
        const MShipGlobals* globals = GetShipGlobals();
        const int32_t priority = damage.GetRepairPriority();
        const float pump = priority == MShipDamageControl::kLeak && globals ? globals->pumpRepairMultiplier : 1.0f;
        const float fire = priority == MShipDamageControl::kFire && globals ? globals->fireRepairMultiplier : 1.0f;
        const bool leakOrFire = damage.GetLeak() != 0.0f || damage.GetFire() != 0.0f;
        panel.SetShipHealth(health, leakOrFire,
                            cUnitPanel::PredictedShipHealth(health, damage.GetLeakDamageRate(), damage.GetLeak(), pump,
                                                            damage.GetFireDamageRate(), damage.GetFire(), fire,
                                                            ship->maxHP));
    } else if (unit->IsType(EntityType::kVehicle)) {
        panel.SetVehicleHealth(health);
    } else {
        return;
    }
    if (hpDamageBar) hpDamageBar->SetVisible(true);
    SetBar(hpDamageBar, panel.DamageBar());
    SetBar(hpHealthyBar, panel.HealthyBar());
}

void GISelector::OnSubjectDeleted(cLinkHandle* subject) {
    if (!linked || subject != static_cast<cLinkHandle*>(linked)) return;
    SEntity* unit = linked;
    linked = nullptr;
    GetLinkRegistry()->Release(unit, this);
    crewToggleState = 0;
    // The controlled entity's own link may have let go first.
    if (GetControlledUnit() == unit) SetPlayerUnit(nullptr);
    position = {};
    // The view of a unit that is gone waits in limbo for the next one, from this frame on; limbo
    // says how it went. A camera of the player's own keeps the view.
    if (view.limbo) {
        view.limbo->OnControlledUnitRemoved(unit->killReason);
        return;
    }
    if (!view.IsCameraInterface()) view.SelectInterface(INTF_LIMBO, nullptr);
}
