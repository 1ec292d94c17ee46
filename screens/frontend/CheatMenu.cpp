#include "screens/frontend/CheatMenu.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "scene/DebugFlags.h"

void GICheatMenu::Create() {
    GInterface::Create();
    GetDebugFlags()->showBoundings = 0;
    if (cGuiManager* gui = cGuiManager::Instance()) root = gui->GetScreen(cString(kLayout), true, false);
    shouldBeVisible = true;
}

void GICheatMenu::Update(float) {
    if (shouldBeVisible && !isShown) Show();
}

void GICheatMenu::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}
