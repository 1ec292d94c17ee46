#include "screens/SceneInit.h"

#include "core/Automation.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"

GISceneInit::~GISceneInit() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(cString(kLayout)) == root) gui->DeleteElement(root);
}

void GISceneInit::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen(cString(kLayout), true, false);
    if (root) root->SetVisible(isShown);
}

void GISceneInit::Update(float time) {
    (void)time;
    if (root) root->SetVisible(isShown);
    if (cAutomation* automation = cAutomation::Instance()) automation->OnScreenEvent(cAutomation::kEventSceneStart);
}

void GISceneInit::HideNow() {
    GInterface::HideNow();
    isShown = false;
    if (root) root->SetVisible(false);
}
