#include "screens/PleaseWait.h"

#include "core/Clock.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "media/Vibration.h"

namespace {

cGuiElement* FindInTree(cGuiElement* element, const char* name) {
    if (!element) return nullptr;
    for (cGuiElement* child : element->Children()) {
        if (child->GetName().EqualsNoCase(name)) return child;
        if (cGuiElement* found = FindInTree(child, name)) return found;
    }
    return nullptr;
}

} // namespace

GIPleaseWait::~GIPleaseWait() {
    // The manager may have gone first at shut-down; its layers went with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GIPleaseWait::Create() {
    GInterface::Create();
    // Without a GUI (a test of the box's steps alone) the box is kept as state only.
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !root) {
        root = gui->GetScreen("_PleaseWait", true, false);
        background = FindInTree(root, "Background_Icon");
    }
    startTime = -1.0f;
}

void GIPleaseWait::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIPleaseWait::Show(bool withBackground) {
    GInterface::Show();
    backgroundShown = withBackground;
    if (background) background->SetVisible(withBackground);
}

void GIPleaseWait::Hide() {
    GInterface::Hide();
}

void GIPleaseWait::OnShow() {
    SetVibrationEnabled(false);
    ClearVibration();
    // The press that started the blocking work must not act once it is over.
    if (cInputActionMap* input = cInputActionMap::Instance()) input->Update(0.0f);
    startTime = -1.0f;
    if (cGuiManager* gui = cGuiManager::Instance()) {
        gui->HideMousePointers();
        gui->SetMousePointerEnabled(false);
    }
}

void GIPleaseWait::OnHide() {
    RestoreVibration();
    backgroundShown = false;
    if (background) background->SetVisible(false);
}

void GIPleaseWait::Update(float /*time*/) {
    if (!IsShown() || startTime >= 0.0f) return;
    const cClock* clock = cClock::Instance();
    startTime = clock ? clock->Now().ToSeconds() : 0.0f;
}
