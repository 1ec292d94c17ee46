#include "screens/hud/PlaneCommon.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"

GIPlaneCommon::~GIPlaneCommon() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GIPlaneCommon::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_planecommon", true, false);
    crosshair = root ? root->FindChild("plane_crosshair_Group") : nullptr;
    if (root) root->SetVisible(false);
}

void GIPlaneCommon::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

void GIPlaneCommon::OnShow() {
    Update(0.0f);
}

void GIPlaneCommon::Update(float /*time*/) {
    if (crosshair) crosshair->SetVisible(isShown && crosshairVisible);
}
