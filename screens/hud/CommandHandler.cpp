#include "screens/hud/CommandHandler.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "screens/TypedChildLookup.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "units/PlayerUnit.h"
#include "units/UnitOrderType.h"
#include "units/net/NetEntity.h"
#include "units/weapons/DamageInspector.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

namespace {

std::unique_ptr<cClearingEntityLink> CommandLinkTo(SEntity* entity) {
    return entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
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
    ShowOrderLine();
}

void GICommandHandler::Step(const sMapInput& input, SEntity* controlled) {
    const cCommandIssueScope issuing;
    WatchUnit(controlled);
    // Off the map nothing picks a target yet, and an order armed there is dropped with it.
    if (!input.mapShown) {
        mapOrderCountdown = 0;
        orderHint = "";
        SetTarget(nullptr);
        return;
    }
    SetTarget(input.hovered);
    OrderTarget next;
    const UnitOrderType* nextOrder =
        ChooseMapOrder(controlled, input.hovered, input.mapPoint, input.mapPointValid, next);
    orderHint = !nextOrder ? "" : nextOrder == &g_orderKinds.attackmove ? kAttackHint : kMoveHint;
    if (mapOrderCountdown > 0 && --mapOrderCountdown == 0 && controlled) {
        OrderTarget aim;
        if (UnitOrderType* order = ChooseMapOrder(controlled, input.hovered, input.mapPoint, input.mapPointValid, aim))
            MNetEntity::PostCommand(controlled, order, aim, 1);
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
