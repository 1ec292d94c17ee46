#include "screens/hud/CommandHandler.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "screens/TypedChildLookup.h"
#include "screens/hud/SceneView.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "units/PlayerUnit.h"
#include "units/UnitOrderType.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/net/NetEntity.h"
#include "units/weapons/DamageInspector.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

namespace {

std::unique_ptr<cClearingEntityLink> CommandLinkTo(SEntity* entity) {
    return entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
}

// The player's order to a squadron (or to a plane of one) starts the squadron's command time: the
// scoring counts the time from it to its leader's next launch.
void NoteSquadronOrder(SEntity* unit) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
    if (const MPlane* plane = squadron ? nullptr : MPlane::FromEntity(unit))
        squadron = MPlaneSquadron::FromEntity(plane->Squadron());
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    if (leader && g_World) leader->SetCommandTime(g_World->localPlayer, GetWorldClock().worldTime);
}

// Command messages posted while the handler works on the player's input carry the player-command
// mark; the mark goes however the step returns.
class cCommandIssueScope {
public:
    cCommandIssueScope() { MNetEntity::commandIssue = true; }
    ~cCommandIssueScope() { MNetEntity::commandIssue = false; }
    cCommandIssueScope(const cCommandIssueScope&) = delete;
    cCommandIssueScope& operator=(const cCommandIssueScope&) = delete;
};

} // namespace

GICommandHandler::~GICommandHandler() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GICommandHandler::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_commandhandler", true, false);
    orderLine = typed_child::FindIn<cGuiText>(root ? root->FindChild("commandhandler_FrameBox") : nullptr, "order_Text");
    if (root) root->SetVisible(false);
}

void GICommandHandler::ShowOrderLine() {
    const bool shown = orderHint[0] != '\0';
    if (orderLine && shown) orderLine->SetText(cString(orderHint), true);
    if (root && root->IsShown() != shown) root->SetVisible(shown);
}

void GICommandHandler::Update(float /*time*/) {
    // A session's client not yet let into the match gives no orders: one armed on the map is
    // dropped, not sent once the match starts.
    if (const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr; local && local->suspended) {
        mapOrderCountdown = 0;
        orderHint = "";
        ShowOrderLine();
        return;
    }
    sMapInput input;
    if (g_InGameView) {
        input.mapShown = g_InGameView->mapShown;
        input.mapPoint = g_InGameView->mapPoint;
        input.mapPointValid = g_InGameView->mapPointValid;
    }
    // Hidden, the handler still gives the map's orders: the map covers the unit view's screens.
    if (!input.mapShown && !isShown) {
        orderHint = "";
        ShowOrderLine();
        return;
    }
    if (input.mapShown) {
        // The target is picked through the map: the unit nearest its cursor becomes its hovered unit.
        if (GIMap* map = g_InGameView ? g_InGameView->map.get() : nullptr) {
            map->PickUnitNearCursor(false);
            input.hovered = map->HoveredUnit();
        }
        input.orderClicked = InputWasActionReleased(kOrderAction);
    }
    Step(input, GetControlledEntity());
    if (!input.mapShown) {
        // The enemies the scene view marks, nearest first, are the unit view's targets.
        std::vector<SEntity*> enemies;
        if (const GISceneView* scene = g_InGameView ? g_InGameView->sceneView.get() : nullptr)
            for (const GISceneView::sMark& mark : scene->Marks())
                if (mark.look == GISceneView::kEnemy || mark.look == GISceneView::kObjective)
                    enemies.push_back(mark.unit);
        const cInputActionMap* actions = cInputActionMap::Instance();
        const cInputPressState* press = actions ? actions->GetPressState(kOrderAction) : nullptr;
        StepUnitView(GetControlledEntity(), enemies, press && press->fastRelease, press && press->holdPress);
    }
    ShowOrderLine();
}

void GICommandHandler::StepUnitView(SEntity* controlled, const std::vector<SEntity*>& enemies, bool tap, bool hold) {
    const cCommandIssueScope issuing;
    if (!controlled) return;
    if (tap && !enemies.empty()) {
        // The cycle keeps its list while the player steps through it; a new unit, a list run
        // through or an entry gone starts it again from the nearest.
        int32_t next = cyclePosition + 1;
        const auto size = static_cast<int32_t>(cycleTargets.size());
        if (CycleUnit() != controlled || next >= size || !cycleTargets[static_cast<size_t>(next)]->Target()) {
            SetTargetCycle(controlled, enemies, 0);
            next = 0;
        }
        cyclePosition = next;
    }
    SetTarget(CycleUnit() == controlled ? CycleTarget() : nullptr);
    if (hold)
        if (SEntity* aimed = GetTarget()) {
            OrderTarget aim;
            aim.SetEntity(aimed);
            MNetEntity::PostCommand(controlled, &g_orderKinds.attackmove, aim, 1);
            NoteSquadronOrder(controlled);
        }
}

SEntity* GICommandHandler::CycleTarget() const {
    if (cyclePosition < 0 || cyclePosition >= static_cast<int32_t>(cycleTargets.size())) return nullptr;
    return cycleTargets[static_cast<size_t>(cyclePosition)]->Target();
}

void GICommandHandler::Step(const sMapInput& input, SEntity* controlled) {
    const cCommandIssueScope issuing;
    WatchUnit(controlled);
    // Off the map nothing picks a target yet, and an order armed there is dropped with it.
    if (!input.mapShown) {
        mapOrderCountdown = 0;
        orderHint = "";
        // Off the map the unit view's target cycle names the target.
        SetTarget(CycleUnit() == controlled ? CycleTarget() : nullptr);
        return;
    }
    SetTarget(input.hovered);
    OrderTarget next;
    const UnitOrderType* nextOrder =
        ChooseMapOrder(controlled, input.hovered, input.mapPoint, input.mapPointValid, next);
    orderHint = !nextOrder ? "" : nextOrder == &g_orderKinds.attackmove ? kAttackHint : kMoveHint;
    if (mapOrderCountdown > 0 && --mapOrderCountdown == 0 && controlled) {
        OrderTarget aim;
        if (UnitOrderType* order = ChooseMapOrder(controlled, input.hovered, input.mapPoint, input.mapPointValid, aim)) {
            MNetEntity::PostCommand(controlled, order, aim, 1);
            NoteSquadronOrder(controlled);
        }
    }
    if (input.orderClicked) mapOrderCountdown = kOrderDelayFrames;
}

UnitOrderType* GICommandHandler::ChooseMapOrder(const SEntity* controlled, SEntity* hovered, const cVector3& mapPoint,
                                                bool mapPointValid, OrderTarget& target) {
    target = OrderTarget();
    if (!controlled) return nullptr;
    if (hovered && hovered != controlled) {
        if (hovered->party != controlled->party) {
            target.SetEntity(hovered);
            return &g_orderKinds.attackmove;
        }
        target.SetPoint(hovered->GetWorldPosition());
        return &g_orderKinds.moveto;
    }
    if (!mapPointValid) return nullptr;
    target.SetPoint(mapPoint);
    return &g_orderKinds.moveto;
}

void GICommandHandler::ResetTargetCycle() {
    cycleUnit.reset();
    cycleTargets.clear();
    cyclePosition = -1;
    if (orderMode >= 4 && orderMode <= 6) {
        if (cInputActionMap* input = cInputActionMap::Instance())
            for (const int32_t requester : kOrderModeRequesters)
                input->SetLayerLevel(requester, 1);
    }
    orderMode = 0;
}

void GICommandHandler::SetTargetCycle(SEntity* unit, const std::vector<SEntity*>& targets, int32_t position) {
    cycleUnit = CommandLinkTo(unit);
    cycleTargets.clear();
    for (SEntity* entity : targets)
        if (entity) cycleTargets.push_back(std::make_unique<cClearingEntityLink>(entity));
    cyclePosition = position;
}

void GICommandHandler::SetTarget(SEntity* entity) {
    if (entity != GetTarget()) target = CommandLinkTo(entity);
}

void GICommandHandler::WatchUnit(SEntity* unit) {
    GetDamageInspector()->SetEntity(unit);
}
