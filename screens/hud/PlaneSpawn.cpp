#include "screens/hud/PlaneSpawn.h"

#include "core/classes/Root.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "screens/Warnings.h"
#include "units/bases/AirBase.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconLevels.h"
#include "units/air/PlaneDynamics.h"
#include "world/entity/EntityScriptIds.h"

#include <vector>

namespace {

cGuiElement* FindInTree(cGuiElement* element, const char* name) {
    if (!element) return nullptr;
    for (cGuiElement* child : element->Children()) {
        if (child->GetName().EqualsNoCase(name)) return child;
        if (cGuiElement* found = FindInTree(child, name)) return found;
    }
    return nullptr;
}

MPlaneSquadron* SquadronOf(SEntity* plane) {
    MPlane* flown = MPlane::FromEntity(plane);
    return flown ? MPlaneSquadron::FromEntity(flown->Squadron()) : nullptr;
}

} // namespace

GIPlaneSpawn::~GIPlaneSpawn() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

bool GIPlaneSpawn::CanBeFlown(SEntity* entity) {
    const MPlane* plane = MPlane::FromEntity(entity);
    return !plane || plane->State() >= PlaneState::kRunway;
}

void GIPlaneSpawn::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_planespawn", true, false);
    planeLine = ClassCast<cGuiText>(FindInTree(root, "Plane_Text"));
    hintLine = ClassCast<cGuiText>(FindInTree(root, "Hint_Text"));
    if (root) root->SetVisible(false);
}

void GIPlaneSpawn::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

void GIPlaneSpawn::SetOfferedPlane(SEntity* plane) {
    if (plane == OfferedPlane()) return;
    offered = plane ? std::make_unique<cClearingEntityLink>(plane) : nullptr;
}

bool GIPlaneSpawn::Choose(int32_t step) {
    SEntity* current = OfferedPlane();
    const MPlaneSquadron* squadron = SquadronOf(current);
    if (!squadron || step == 0) return false;
    std::vector<SEntity*> waiting;
    for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
        if (SEntity* plane = squadron->Plane(place); plane && (plane == current || !CanBeFlown(plane)))
            waiting.push_back(plane);
    if (waiting.size() < 2) return false;
    const auto count = static_cast<int32_t>(waiting.size());
    int32_t at = 0;
    while (waiting[static_cast<size_t>(at)] != current)
        ++at;
    at = ((at + (step > 0 ? 1 : -1)) % count + count) % count;
    SetOfferedPlane(waiting[static_cast<size_t>(at)]);
    return true;
}

bool GIPlaneSpawn::Launch() {
    MPlane* plane = MPlane::FromEntity(OfferedPlane());
    MPlaneSquadron* squadron = SquadronOf(plane);
    if (!plane || !squadron) return false;
    // The player flies the squadron's leader: the plane he chose takes the lead.
    squadron->RequestLeader(plane);
    if (plane->active || plane->State() != PlaneState::kInside) return false;
    MAirBase* base = squadron->homeBaseId ? MAirBase::FromEntity(EntityFromGameId(squadron->homeBaseId)) : nullptr;
    if (!base || base->IsOwnerGone()) return false;
    base->TakeNextPlane(plane);
    return plane->active;
}

void GIPlaneSpawn::OnShow() {
    if (warnings) warnings->ShowWait();
    if (root) root->SetVisible(true);
    RefreshTexts();
}

void GIPlaneSpawn::OnHide() {
    choicePressTaken = false;
    if (warnings) warnings->HideWait();
    if (root) root->SetVisible(false);
}

void GIPlaneSpawn::Update(float /*time*/) {
    choicePressTaken = false;
    if (!isShown) return;
    if (InputIsActionDown(kNext))
        choicePressTaken = Choose(1);
    else if (InputIsActionDown(kPrevious))
        choicePressTaken = Choose(-1);
    if (InputIsActionDown(kLaunch)) Launch();
    RefreshTexts();
}

void GIPlaneSpawn::RefreshTexts() {
    SEntity* plane = OfferedPlane();
    const cString shownPlane = plane ? GetReconDisplayName(plane->party, plane) : cString("ingame.planespawn_none");
    // A plane already on its way out has nothing left to launch.
    const MPlane* flown = MPlane::FromEntity(plane);
    const bool inHangar = flown && !flown->active && flown->State() == PlaneState::kInside;
    const MPlaneSquadron* squadron = SquadronOf(plane);
    int32_t others = 0;
    for (int32_t place = 0; squadron && place < MPlaneSquadron::kPlaces; ++place)
        if (SEntity* mate = squadron->Plane(place); mate && mate != plane && !CanBeFlown(mate)) ++others;
    const char* hint = !plane       ? "ingame.wait"
                       : !inHangar  ? "ingame.planespawn_rolling"
                       : others > 0 ? "ingame.planespawn_choose"
                                    : "ingame.planespawn_launch";
    const cString shownHint(hint);
    if (planeLine && !shownPlane.EqualsNoCase(planeText.CStr())) planeLine->SetText(shownPlane, true);
    if (hintLine && !shownHint.EqualsNoCase(hintText.CStr())) hintLine->SetText(shownHint, true);
    planeText = shownPlane;
    hintText = shownHint;
}
