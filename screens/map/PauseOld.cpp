#include "screens/map/PauseOld.h"

#include "core/String.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"

GIPauseOld::~GIPauseOld() {
    if (cGuiManager* gui = cGuiManager::Instance(); gui && root) gui->DeleteElement(root);
}

void GIPauseOld::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen(cString("GUI_pause_cheat"), true, false);
    if (root) root->SetVisible(false);
}

void GIPauseOld::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}
