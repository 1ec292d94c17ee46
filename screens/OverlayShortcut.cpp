#include "screens/OverlayShortcut.h"

#include "core/String.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "mission/HintHost.h"
#include "mission/HintSystem.h"
#include "mission/PingList.h"
#include "net/MultiPlayer.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "screens/DialogBox.h"
#include "screens/HintSystem.h"
#include "screens/Limbo.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/SessionChecks.h"
#include "screens/hud/ShipCommon.h"
#include "screens/hud/TargetInfo.h"
#include "screens/map/Formation.h"
#include "screens/map/Map.h"
#include "screens/map/Minimap.h"
#include "screens/map/Objectives.h"
#include "screens/views/InGameView.h"
#include "screens/views/OverlayActionList.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/OrderPrototypeList.h"
#include "units/PlayerUnit.h"
#include "units/UnitOrderType.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/HomeBaseTarget.h"
#include "units/buildings/CommandBuilding.h"
#include "units/naval/Ship.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <cmath>
#include <strings.h>

namespace {

constexpr const char* kFirstUseHint = "ORDER1STUSE";
constexpr const char* kPermanentHint = "ORDPERMANENT";
constexpr const char* kIconNames[GIOverlayShortcut::kIconCount] = {
    "ship_plane_agressive_Icon", "ship_plane_defensive_Icon", "plane_formation_Icon", "ship_formation_Icon",
    "ship_plane_move_Icon",      "plane_attack_Icon",         "ship_attack_Icon",     "ship_sell_Icon",
    "ship_leave_form_Icon",      "plane_retreat_Icon",        "plane_landing_Icon"};
// West, east, north, south, middle.
constexpr const char* kHighlightNames[5] = {"repair_hl_west_Icon", "repair_hl_east_Icon", "repair_hl_north_Icon",
                                            "repair_hl_south_Icon", "repair_hl_middle_Icon"};
// A carrier answers this type besides the ship's.
constexpr int32_t kMotherShipType = 9;
// A kamikaze plane's type.
// The units whose base interface the base key opens: a carrier, an airfield, a shipyard.
constexpr int32_t kAirFieldType = 69;
constexpr int32_t kShipyardType = 70;
// The base key needs the base role; an owner of 9 stands for any player.
constexpr int32_t kBaseRole = 8;
constexpr int32_t kRoleOwnerAny = 9;

using Icons = GIOverlayShortcut::IconSet;
constexpr Icons B(GIOverlayShortcut::Icon icon) {
    return GIOverlayShortcut::Bit(icon);
}

// The icons of each arm, in the order in which their names are looked for.
constexpr Icons kWestIcons = B(GIOverlayShortcut::kAggressive) | B(GIOverlayShortcut::kDefensive);
constexpr Icons kNorthIcons =
    B(GIOverlayShortcut::kMove) | B(GIOverlayShortcut::kPlaneAttack) | B(GIOverlayShortcut::kShipAttack);
constexpr Icons kSouthIcons = B(GIOverlayShortcut::kPlaneFormation) | B(GIOverlayShortcut::kShipFormation);
constexpr Icons kEastIcons = B(GIOverlayShortcut::kSell) | B(GIOverlayShortcut::kLeaveFormation) |
                             B(GIOverlayShortcut::kRetreat) | B(GIOverlayShortcut::kLanding);

// The formation overlay is wanted on screen (the south arm's formation order opens it).
bool FormationScreenWanted() {
    return g_InGameView && g_InGameView->formationScreen && g_InGameView->formationScreen->ShouldBeVisible();
}

void ShowPlaneCrosshair(bool shown) {
    if (g_InGameView && g_InGameView->planeCommon) g_InGameView->planeCommon->crosshairVisible = shown;
}

bool Allowed(int32_t permissions, int32_t bit) {
    return (permissions & bit) != 0;
}

void PostOrder(SEntity& unit, const char* name, const OrderTarget& target) {
    if (UnitOrderType* order = FindOrderPrototype(name)) MNetEntity::PostCommand(&unit, order, target, 1);
}

} // namespace

GIOverlayShortcut::~GIOverlayShortcut() {
    cGuiManager* gui = cGuiManager::Instance();
    if (root && gui && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GIOverlayShortcut::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !root) root = gui->GetScreen("GUI_order", true, false);
    BuildGui();
    cursor.Reset();
    fadeTimer = 0.0f;
    opening = closing = false;
    aggressive = true;
    openingAction = kNoAction;
    sector = kCentre;
    ApplyShownState();
}

void GIOverlayShortcut::BuildGui() {
    if (!root) return;
    for (int32_t i = 0; i < kIconCount; ++i)
        iconElements[static_cast<size_t>(i)] = root->FindChild(kIconNames[i]);
    for (size_t i = 0; i < highlights.size(); ++i)
        highlights[i] = root->FindChild(kHighlightNames[i]);
    infoText = dynamic_cast<cGuiText*>(root->FindChild("info_Text"));
}

void GIOverlayShortcut::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

void GIOverlayShortcut::SetPingList(MPingList* list) {
    pingList = list;
}

GIOverlayShortcut::IconSet GIOverlayShortcut::OfferedIcons(const sUnitFacts& unit) {
    IconSet set = 0;
    if (unit.squadron) {
        if (Allowed(unit.permissions, kAllowHome)) {
            if (unit.homeCommand == 1) set |= Bit(kLanding);
            if (unit.homeCommand == 2) set |= Bit(kRetreat);
        }
        if (Allowed(unit.permissions, kAllowPlaneAttack))
            set |= Bit(kPlaneAttack);
        else if (unit.hasLinkedEntity)
            set |= Bit(kMove);
        if (unit.planes > 0 && Allowed(unit.permissions, kAllowRegroup)) set |= Bit(kPlaneFormation);
        set |= Bit(unit.aggressive ? kAggressive : kDefensive);
    } else if (unit.ship) {
        if (unit.inFormation) {
            if (Allowed(unit.permissions, kAllowLeaveFormation)) set |= Bit(kLeaveFormation);
            if (Allowed(unit.permissions, kAllowShipFormation)) set |= Bit(kShipFormation);
        } else if (unit.sellOffered && unit.canSellHere) {
            set |= Bit(kSell);
        }
        if (Allowed(unit.permissions, kAllowShipStance)) set |= Bit(unit.aggressive ? kAggressive : kDefensive);
        if (unit.canAttackMove)
            set |= Bit(kShipAttack);
        else if (unit.hasLinkedEntity)
            set |= Bit(kMove);
    }
    return set;
}

int32_t GIOverlayShortcut::PickSector(float x, float y, IconSet set, int32_t previous) {
    if (std::fabs(y) < 0.4f && std::fabs(x) < 0.4f) return kCentre;
    if (std::fabs(y) > std::fabs(x)) {
        if (y > 0.4f && (set & kSouthIcons)) return kSouth;
        if (y < -0.4f && (set & kNorthIcons)) return kNorth;
    } else {
        if (x > 0.4f && (set & kEastIcons)) return kEast;
        if (x < -0.4f && (set & kWestIcons)) return kWest;
    }
    return previous;
}

GIOverlayShortcut::Order GIOverlayShortcut::ChooseOrder(int32_t chosen, IconSet set, const sUnitFacts& unit) {
    const auto shown = [set](Icon icon) { return (set & Bit(icon)) != 0; };
    switch (chosen) {
    case kWest:
        return (set & kWestIcons) ? kToggleStance : kNoOrder;
    case kNorth:
        if (shown(kPlaneAttack) || shown(kShipAttack)) return kOrderAttack;
        return shown(kMove) ? kOrderMoveTo : kNoOrder;
    case kSouth:
        if (unit.ship && unit.inFormation && shown(kShipFormation)) return kOpenFormation;
        if (unit.squadron && shown(kPlaneFormation)) return kOrderRegroup;
        return kNoOrder;
    case kEast:
        if (unit.ship && unit.inFormation && shown(kLeaveFormation))
            return unit.formationScreenOpen ? kNoOrder : kOrderLeaveFormation;
        if (shown(kSell) &&
            ((unit.singlePlay && unit.forceSellable) || ((!unit.singlePlay || unit.forceSellable) && unit.canSellHere)))
            return kOrderSell;
        if (unit.squadron && shown(kRetreat)) return kOrderRetreat;
        if (unit.squadron && shown(kLanding)) return kOrderLand;
        return kNoOrder;
    default:
        return kNoOrder;
    }
}

const char* GIOverlayShortcut::OrderName(int32_t chosen, IconSet set) {
    struct sName {
        Icon icon;
        const char* key;
    };
    static constexpr sName kWest[] = {{kAggressive, "ingame.orders_aggressive"},
                                      {kDefensive, "ingame.orders_defensive"}};
    static constexpr sName kEast[] = {{kSell, "ingame.orders_shipsell"},
                                      {kLanding, "ingame.orders_planelanding"},
                                      {kRetreat, "ingame.orders_planeretreat"},
                                      {kLeaveFormation, "ingame.orders_shipleaveformation"}};
    static constexpr sName kNorth[] = {{kPlaneAttack, "ingame.orders_planeattack"},
                                       {kShipAttack, "ingame.orders_shipattack"},
                                       {kMove, "ingame.orders_shipplanemove"}};
    static constexpr sName kSouth[] = {{kShipFormation, "ingame.orders_shipformation"},
                                       {kPlaneFormation, "ingame.orders_planeregroup"}};
    const auto first = [set](const auto& names) -> const char* {
        for (const sName& name : names)
            if (set & Bit(name.icon)) return name.key;
        return "";
    };
    switch (chosen) {
    case GIOverlayShortcut::kWest:
        return first(kWest);
    case GIOverlayShortcut::kEast:
        return first(kEast);
    case GIOverlayShortcut::kNorth:
        return first(kNorth);
    case GIOverlayShortcut::kSouth:
        return first(kSouth);
    default:
        return "ingame.orders_cancel";
    }
}

bool GIOverlayShortcut::CanSellHere(float x, float z, int32_t party, const std::vector<sSaleBuilding>& buildings) {
    for (const sSaleBuilding& building : buildings) {
        if (building.party != party) continue;
        // In doubles: a radius above 46,340 overflows 32-bit squares, and a ship 0.9 m beyond the
        // edge is outside (whole metres would round it in).
        const double dx = static_cast<double>(building.x) - x;
        const double dz = static_cast<double>(building.z) - z;
        const double radius = building.radius;
        if (dx * dx + dz * dz <= radius * radius) return true;
    }
    return false;
}

bool GIOverlayShortcut::StepClosing(float dt) {
    float step = dt;
    if (sector == kCentre) {
        fadeTimer = std::max(fadeTimer, 1.0f);
        step = 2.0f * dt;
    }
    fadeTimer += step;
    if (fadeTimer > 0.5f) alpha -= 2.0f * step;
    bool ended = false;
    if (alpha <= 0.0f) {
        ended = true;
        alpha = 1.0f;
    }
    if (sector == kCentre) {
        pulse = 0.5f;
        pulseRising = true;
    } else {
        pulse += (pulseRising ? 7.0f : -7.0f) * step;
        if (pulse > 0.99f) pulseRising = false;
        if (pulse < 0.01f) pulseRising = true;
    }
    return ended;
}

void GIOverlayShortcut::Update(float dt) {
    // The formation overlay opened from the south arm keeps the cross as it is.
    if (!closing || FormationScreenWanted()) return;
    const bool ended = StepClosing(dt);
    if (root) root->SetAlpha(alpha);
    for (cGuiElement* highlight : highlights)
        if (highlight && highlight->IsShown()) highlight->SetAlpha(pulse);
    if (ended) Close();
}

void GIOverlayShortcut::OnShow() {
    for (size_t i = 0; i < 4; ++i)
        SetShown(highlights[i], false);
    SetShown(highlights[4], true);
    if (openingAction != kOrdersAction) return;
    pulse = 0.0f;
    pulseRising = true;
    if (MHintSystem* hints = MHintSystem::Instance();
        hints && strcasecmp(hints->GetActiveHintId().CStr(), kPermanentHint) != 0)
        hints->ShowHint(cString(kPermanentHint), false);
    if (SEntity* unit = GetControlledEntity())
        if (MGameUnit* part = GetCommandComponent(unit)) aggressive = part->freeFire;
}

void GIOverlayShortcut::OnHide() {
    opening = closing = false;
}

void GIOverlayShortcut::HideOrderIcons() {
    icons = 0;
    for (cGuiElement* icon : iconElements)
        SetShown(icon, false);
}

void GIOverlayShortcut::ShowIcons() {
    for (int32_t i = 0; i < kIconCount; ++i)
        SetShown(iconElements[static_cast<size_t>(i)], (icons & Bit(static_cast<Icon>(i))) != 0);
}

GIOverlayShortcut::sUnitFacts GIOverlayShortcut::ReadUnit(SEntity& unit) const {
    sUnitFacts facts;
    facts.singlePlay = !session_checks::InSession();
    facts.forceSellable = forceSellable;
    facts.sellOffered = session_checks::InSession() || forceSellable;
    facts.aggressive = aggressive;
    facts.formationScreenOpen = FormationScreenWanted();
    if (MGameUnit* part = GetCommandComponent(&unit)) facts.permissions = part->playerCommandMask;
    facts.hasLinkedEntity = GITargetInfo::GetLinkedEntity(&unit) != nullptr;
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(&unit)) {
        facts.squadron = true;
        facts.planes = squadron->Count();
        const HomeBaseOrder home = GetHomeBaseTarget(*squadron);
        if (home.order) facts.homeCommand = strcasecmp(home.order->GetName(), "land") == 0 ? 1 : 2;
        return facts;
    }
    if (MShip* ship = MShip::FromEntity(&unit)) {
        facts.ship = true;
        facts.inFormation = IsFormationLeader(ship) || IsFormationFollower(ship);
        if (!ship->IsType(kMotherShipType) && g_World && g_World->worldObjects) {
            std::vector<sSaleBuilding> buildings;
            for (SEntity* entity : g_World->worldObjects->TypeList(MCommandBuilding::kTypeCode)) {
                auto* building = dynamic_cast<MCommandBuilding*>(entity);
                if (!building) continue;
                const cVector3 at = building->GetWorldPosition();
                buildings.push_back({at.x, at.z, static_cast<int32_t>(building->GetRange(0)), building->party});
            }
            const cVector3 at = ship->GetWorldPosition();
            facts.canSellHere = CanSellHere(at.x, at.z, ship->party, buildings);
        }
        facts.canAttackMove = CanAttackMove(unit);
    }
    return facts;
}

bool GIOverlayShortcut::CanAttackMove(SEntity& unit) {
    MShip* ship = MShip::FromEntity(&unit);
    MGameUnit* part = ship ? GetCommandComponent(ship) : nullptr;
    if (!part || !Allowed(part->playerCommandMask, kAllowShipAttack) || !FindOrderPrototype("attackmove")) return false;
    OrderTarget& target = part->GetCurrentTarget();
    SEntity* enemy = target.hasEntity ? target.GetEntity() : nullptr;
    // The ship's own test: not its own party, not a plane, a submerged boat only with depth charges.
    return enemy && ship->AcceptsOrderOn("attackmove", enemy);
}

void GIOverlayShortcut::Open(SEntity& unit) {
    opening = true;
    closing = false;
    cursor.Reset();
    openingAction = kOrdersAction;
    sector = kCentre;
    alpha = 1.0f;
    if (root) root->SetAlpha(1.0f);
    if (g_InGameView) {
        g_InGameView->CloseOverlayLayers(true, false);
        g_InGameView->LeaveBaseInterface();
    }
    if (g_InGameView && g_InGameView->shipCommon && g_InGameView->shipCommon->IsShown())
        g_InGameView->shipCommon->Hide();
    Show();
    SetInterfaceLayer3({GIID_OVERLAYSHORTCUT});
    SetOverlayActionList(CrossActionList());
    HideOrderIcons();
    icons = OfferedIcons(ReadUnit(unit));
    ShowIcons();
    if (infoText) infoText->SetText(cString(""), false);
}

void GIOverlayShortcut::Highlight() {
    static constexpr int32_t kHighlightOf[5] = {4, 2, 3, 0, 1};
    for (cGuiElement* highlight : highlights)
        SetShown(highlight, false);
    cGuiElement* shown = highlights[static_cast<size_t>(kHighlightOf[sector])];
    SetShown(shown, true);
    if (shown) shown->SetAlpha(1.0f);
    if (infoText) infoText->SetText(cString(OrderName(sector, icons)), true);
}

void GIOverlayShortcut::Close() {
    opening = closing = false;
    Hide();
    if (!g_InGameView) {
        SetInterfaceLayer3({});
        return;
    }
    if (g_InGameView->gunControl) g_InGameView->gunControl->Resume();
    ShowPlaneCrosshair(true);
    g_InGameView->CloseOverlayLayers(false, false);
    g_InGameView->LeaveBaseInterface();
}

void GIOverlayShortcut::CloseForHeldSquadron() {
    // Hiding clears the open flags.
    Hide();
    if (!g_InGameView) {
        SetInterfaceLayer3({});
        return;
    }
    if (g_InGameView->gunControl) g_InGameView->gunControl->Resume();
    ShowPlaneCrosshair(true);
    g_InGameView->CloseOverlayLayers(true, true);
}

void GIOverlayShortcut::Ping(int32_t kind) {
    if (!pingList || !g_InGameView || !g_InGameView->mapPointValid) return;
    pingList->SendMapPing(kind, g_InGameView->mapPoint.x, g_InGameView->mapPoint.z);
}

void GIOverlayShortcut::GiveOrder(SEntity& unit, Order order) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(&unit);
    MGameUnit* part = GetCommandComponent(&unit);
    switch (order) {
    case kToggleStance:
        if (squadron) {
            // A kamikaze without guns has nothing to hold back: it never turns aggressive.
            const MPlane* first = MPlane::FromEntity(squadron->Plane(0));
            aggressive =
                ToggledStance(aggressive, first && first->IsType(MPlane::kKamikazeTypeCode) && !first->hasPilotGuns);
            if (part) part->SetFireStance(aggressive ? 1 : 0);
        } else {
            aggressive = !aggressive;
            if (part) part->SetFireStance(aggressive ? 1 : 0);
        }
        break;
    case kOrderAttack:
        if (squadron) {
            MPlaneSquadronAttackRunMsg message;
            message.flag = true;
            MNetEntity::PostMessage(&unit, message, 0);
            if (WarningManager* warnings = WarningManager::Instance()) warnings->OnCommandConfirm(&unit, "attack");
        } else if (part) {
            OrderTarget& current = part->GetCurrentTarget();
            SEntity* target = current.hasEntity ? current.GetEntity() : nullptr;
            if (!target) break;
            MNetEntity::SendRoleOwner(&unit, 2, 0);
            MResumeAIControlMsg resume;
            MNetEntity::PostMessage(&unit, resume, 0);
            PostOrder(unit, "attackmove", OrderTarget(target));
        }
        break;
    case kOrderRegroup: {
        MPlaneSquadronAttackRunMsg message;
        message.flag = false;
        MNetEntity::PostMessage(&unit, message, 0);
        if (WarningManager* warnings = WarningManager::Instance()) warnings->OnCommandConfirm(&unit, "regroup");
        break;
    }
    case kOrderLeaveFormation:
        if (IsFormationFollower(&unit))
            PostOrder(unit, "Leave", OrderTarget());
        else if (IsFormationLeader(&unit))
            PostOrder(unit, "disband", OrderTarget());
        break;
    case kOrderSell: {
        // The limbo screen tells the player why the unit went.
        if (g_InGameView && g_InGameView->limbo) g_InGameView->limbo->SetReason(cLimboView::kReasonSell);
        if (g_InGameView && g_InGameView->IsSettled()) g_InGameView->SelectInterface(INTF_LIMBO, nullptr);
        MUnitSoldMsg message;
        MNetEntity::PostMessage(
            &unit, message, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
        break;
    }
    case kOrderRetreat:
        MNetEntity::SendRoleOwner(&unit, 511, 0);
        PostOrder(unit, "returntobase", OrderTarget());
        ShowPlaneCrosshair(true);
        break;
    case kOrderLand:
        PostOrder(unit, "returntobase", OrderTarget());
        ShowPlaneCrosshair(true);
        break;
    case kOpenFormation:
        Close();
        if (g_InGameView) {
            g_InGameView->OpenFormation();
            if (g_InGameView->minimap) g_InGameView->minimap->shouldBeVisible = false;
        }
        break;
    case kOrderMoveTo:
        // To where the linked entity stands now, as a plain point: the unit does not follow it.
        if (SEntity* linked = GITargetInfo::GetLinkedEntity(&unit)) {
            linked->UpdateWorldMatrix();
            PostOrder(unit, "moveto", OrderTarget(linked->GetWorldPosition()));
        }
        break;
    case kNoOrder:
    default:
        break;
    }
}

void GIOverlayShortcut::EndOrdersCross(SEntity* unit) {
    opening = false;
    closing = true;
    fadeTimer = 0.0f;
    // The cross takes no more input once its order is given: the play keys come back now, not
    // when its fade ends, so that a pause key pressed while it fades is heard.
    SetOverlayActionList({});
    cScreenTable* screens = cScreenTable::Instance();
    if (auto* panel = screens ? dynamic_cast<GIHintSystem*>(screens->Get(GIID_HINTSYSTEM)) : nullptr) panel->HideHint();
    if (MHintSystem* hints = MHintSystem::Instance()) hints->ClearActiveHint();
    if (unit) GiveOrder(*unit, ChooseOrder(sector, icons, ReadUnit(*unit)));
}

bool GIOverlayShortcut::RouteBackAction() {
    GVInGame* view = g_InGameView.get();
    if (!view || !InputIsActionDown(kBackAction)) return false;
    cScreenTable* screens = cScreenTable::Instance();
    const auto* objectives =
        screens ? dynamic_cast<const GIObjectives*>(screens->Get(GIObjectives::GIID_OBJECTIVES)) : nullptr;
    if (objectives && objectives->IsShown() && objectives->IsExpanded()) return true;
    if (session_checks::InSession() && InputIsActionDown(kChatAction)) return true;
    const GISupportManager* support = view->supportManager.get();
    const bool supportWanted = support && support->ShouldBeVisible();
    const bool supportClosing = support && support->IsClosing();
    const bool layerThree = screens && !screens->Layer(3).empty();
    if (layerThree && supportWanted && !supportClosing) {
        view->supportManager->RequestClose();
        const GIDialogBox* dialog = GetDialogBoxScreen();
        if (!dialog || !dialog->IsBlocking()) view->CloseOverlayLayers(false, true);
        return true;
    }
    const auto* hint = screens ? dynamic_cast<const GIHintSystem*>(screens->Get(GIID_HINTSYSTEM)) : nullptr;
    if (session_checks::InSession() && !supportWanted && !supportClosing &&
        !(hint && hint->IsShown() && hint->staysOpen)) {
        view->CloseMap();
        return true;
    }
    view->LeaveBaseInterface();
    return true;
}

bool GIOverlayShortcut::RouteBaseAction(SEntity* unit) {
    GVInGame* view = g_InGameView.get();
    if (!view || !unit || !InputIsActionDown(kBaseAction)) return false;
    if (session_checks::InSession() && InputIsActionDown(kBaseBlockAction)) return false;
    if (!unit->IsType(kMotherShipType) && !unit->IsType(kAirFieldType) && !unit->IsType(kShipyardType)) return false;
    auto* owned = dynamic_cast<SGameEntity*>(unit);
    const int32_t roleOwner = owned ? owned->roleOwner[kBaseRole] : -1;
    const int32_t local = g_World ? g_World->localPlayer : 0;
    if (session_checks::InSession() && roleOwner != local && roleOwner != kRoleOwnerAny) return false;
    if (!session_checks::InSession() || (owned && owned->IsOwnedByLocalPlayer(0))) {
        view->CloseOverlayLayers(true, true);
        if (view->IsBaseInterface())
            view->LeaveBaseInterface();
        else
            view->OpenBaseInterface();
        return true;
    }
    view->CloseOverlayLayers(true, true);
    view->OpenBaseInterface();
    return false;
}

void GIOverlayShortcut::HandleInput(float dt) {
    SEntity* unit = GetControlledEntity();
    // Without a unit the next-unit keys work as in the limbo screen.
    if (!unit && IsShown() && openingAction == kOrdersAction) {
        if (g_InGameView && g_InGameView->selector && !g_InGameView->selector->IsShown())
            g_InGameView->selector->HandleSelectionInput(
                InputIsActionDown(GISelector::kNextUnit) || InputIsActionDown(kLimboNextAction),
                InputIsActionDown(GISelector::kPreviousUnit), InputIsActionDown(GISelector::kPreviousMember),
                InputIsActionDown(GISelector::kNextMember));
        return;
    }
    // The crew toggle's other seat and the camera views take no orders.
    if (g_InGameView && g_InGameView->selector && g_InGameView->selector->CrewToggleState() == 1) return;
    if (g_InGameView && g_InGameView->IsCameraInterface()) return;
    // A squadron whose travel altitude a script holds flies the script's course: it takes no
    // orders, and a cross already up closes.
    if (const MPlaneSquadron* squadron = unit ? MPlaneSquadron::FromEntity(unit) : nullptr;
        squadron && squadron->travelAltHold) {
        if (IsShown()) CloseForHeldSquadron();
        return;
    }
    // The orders key let go in the frame the back key goes down: the back key cancels the cross.
    // Routed first, the back key would take the frame and the release be lost, leaving the cross up.
    if (IsShown() && !closing && openingAction == kOrdersAction && InputWasActionReleased(kOrdersAction) &&
        InputIsActionDown(kBackAction)) {
        sector = kCentre;
        EndOrdersCross(unit);
        return;
    }
    if (RouteBackAction()) return;
    if (RouteBaseAction(unit)) return;

    if (!IsShown()) {
        const auto* owned = dynamic_cast<const SGameEntity*>(unit);
        const bool commands = unit && (!session_checks::InSession() || (owned && owned->IsOwnedByLocalPlayer(0)));
        // The support screen, the repair cross and the formation overlay keep the pointer while
        // they are up.
        const bool repairActive =
            g_InGameView && g_InGameView->shipCommon && g_InGameView->shipCommon->IsRepairActive();
        const bool supportWanted =
            g_InGameView && g_InGameView->supportManager && g_InGameView->supportManager->ShouldBeVisible();
        const bool formationShown =
            g_InGameView && g_InGameView->formationScreen && g_InGameView->formationScreen->IsShown();
        if (InputIsActionDown(kOrdersAction) && commands && !repairActive && !supportWanted && !formationShown) {
            if (MHintSystem* hints = MHintSystem::Instance();
                hints && hints->Host() && hints->Host()->HintsOption() >= 2) {
                if (!hints->IsHintStored(cString(kFirstUseHint))) {
                    hints->ShowHintForced(cString(kFirstUseHint));
                    return;
                }
                if (strcasecmp(hints->GetActiveHintId().CStr(), kFirstUseHint) == 0) return;
            }
            Open(*unit);
            return;
        }
        // The ping cross opens only once the last ping's cool-down has run out.
        if (session_checks::InSession() && pingList && pingList->MayPing() && InputIsActionDown(kPingAction)) {
            openingAction = kPingAction;
            if (g_InGameView) g_InGameView->CloseOverlayLayers(false, true);
            Show();
            SetInterfaceLayer3({GIID_OVERLAYSHORTCUT});
            SetOverlayActionList(PingActionList());
        }
        return;
    }
    if (closing) return;
    // The gun HUD keeps its weapon items and the plane HUD its crosshair hidden while the cross is
    // up. The unit selector draws no marker of its own, so there is none to reset here.
    if (g_InGameView && g_InGameView->gunControl) g_InGameView->gunControl->Suspend();
    ShowPlaneCrosshair(false);
    if (openingAction == kOrdersAction) {
        cursor.Step(sCrossInput::Read(), dt);
        sector = PickSector(cursor.x, cursor.y, icons, sector);
        Highlight();
    }
    if (openingAction == kPingAction) {
        if (InputIsActionDown(kPingAttackAction))
            Ping(1);
        else if (InputIsActionDown(kPingDefendAction))
            Ping(2);
    }
    if (!InputWasActionReleased(openingAction)) return;
    if (openingAction == kOrdersAction) {
        EndOrdersCross(unit);
    } else if (openingAction == kPingAction) {
        if (sector == kNorth) Ping(1);
        if (sector == kSouth) Ping(2);
        if (sector == kCentre) Ping(0);
    }
}
