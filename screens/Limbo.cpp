#include "screens/Limbo.h"

#include "core/classes/Root.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "screens/hud/Selector.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

namespace {

cGuiElement* FindInTree(cGuiElement* element, const char* name) {
    if (!element) return nullptr;
    for (cGuiElement* child : element->Children()) {
        if (child->GetName().EqualsNoCase(name)) return child;
        if (cGuiElement* found = FindInTree(child, name)) return found;
    }
    return nullptr;
}

// The globals' kill messages in their table's order: harm, landed, soft, exited, captured, sold,
// other. The kill reasons' codes put in that order.
size_t KillMessageIndex(int32_t reason) {
    switch (reason) {
    case KillReason::kHarm:
        return 0;
    case KillReason::kLanded:
        return 1;
    case KillReason::kSoft:
    case KillReason::kSoftRemove:
        return 2;
    case KillReason::kExitZone:
        return 3;
    case KillReason::kSell:
        return 5;
    default:
        return 6;
    }
}

constexpr const char* kDefaultKillKeys[7] = {"kill.harm",     "kill.landed", "kill.soft", "kill.exited",
                                             "kill.captured", "kill.sold",   "kill.other"};

} // namespace

GILimbo::GILimbo(GVInGame& view) : GInterface(GIID_LIMBO), view(view) {
    SetLimboView(this);
}

GILimbo::~GILimbo() {
    if (GetLimboView() == this) SetLimboView(nullptr);
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GILimbo::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_limbo", true, false);
    reasonLine = ClassCast<cGuiText>(FindInTree(root, "Reason_Text"));
    hintLine = ClassCast<cGuiText>(FindInTree(root, "NextUnit_Text"));
    if (root) root->SetVisible(false);
}

void GILimbo::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

void GILimbo::EnterLimbo(int32_t value) {
    SetReason(value);
    if (view.IsSettled()) view.SelectInterface(INTF_LIMBO, nullptr);
}

void GILimbo::OnControlledUnitRemoved(int32_t value) {
    // A player who looks through a camera of his own sees the loss there; limbo would take the
    // camera from him.
    if (view.IsCameraInterface()) return;
    SetReason(value);
    if (view.IsSettled()) view.SelectInterface(INTF_LIMBO, nullptr);
    view.CarryOutPendingSwitch();
}

cString GILimbo::ReasonKey(int32_t value) {
    const size_t index = KillMessageIndex(value);
    if (const MGlobals* globals = GetGlobals(); globals && globals->killMessages[index].Length() > 0)
        return globals->killMessages[index];
    return cString(kDefaultKillKeys[index]);
}

bool GILimbo::CheckNextUnitInput() {
    if (!view.selector || view.selector->GetControlledUnit()) return false;
    if (const cGameFlow* flow = GetGameFlow(); flow && flow->State() == cGameFlow::kStateSceneLoaded) return false;
    bool pressed = false;
    for (const int32_t action : kNextUnitActions)
        pressed = InputIsActionDown(action) || pressed;
    if (!pressed) return false;
    view.selector->ApplySelection();
    return true;
}

void GILimbo::OnShow() {
    RefreshTexts();
}

void GILimbo::OnHide() {
    reason = 0;
}

void GILimbo::Update(float /*time*/) {
    if (!isShown) return;
    CheckNextUnitInput();
    RefreshTexts();
}

void GILimbo::RefreshTexts() {
    // A unit that sank is shown in limbo until it goes: it was destroyed, unless it says otherwise.
    if (const SEntity* gone = view.ShownEntity(); reason == 0 && gone && gone->deadMeat)
        reason = gone->killReason != KillReason::kNone ? gone->killReason : KillReason::kHarm;
    // Without a reason the player never had a unit here: only what comes next is said.
    const cString shownReason = reason != 0 ? ReasonKey(reason) : cString("ingame.limbo_waiting");
    bool another = false;
    const WorldOperator* objects = g_World ? g_World->worldObjects.get() : nullptr;
    for (SEntity* e = objects ? objects->FirstEntity() : nullptr; e && !another; e = e->nextInWorld)
        another =
            (e->IsType(EntityType::kVehicle) || e->IsType(EntityType::kPlaneSquadron)) && IsUnitSelectable(e, true);
    const cString shownHint(another ? "ingame.limbo_next" : "ingame.limbo_none");
    if (reasonLine && !shownReason.EqualsNoCase(reasonText.CStr())) reasonLine->SetText(shownReason, true);
    if (hintLine && !shownHint.EqualsNoCase(hintText.CStr())) hintLine->SetText(shownHint, true);
    reasonText = shownReason;
    hintText = shownHint;
}
