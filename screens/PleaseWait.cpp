#include "screens/PleaseWait.h"

#include "core/Clock.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "media/Vibration.h"

void GIPleaseWait::Show(bool withBackground) {
    GInterface::Show();
    backgroundShown = withBackground;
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
    SetVibrationEnabled(true);
    backgroundShown = false;
}

void GIPleaseWait::Update(float /*time*/) {
    if (!IsShown() || startTime >= 0.0f) return;
    const cClock* clock = cClock::Instance();
    startTime = clock ? clock->Now().ToSeconds() : 0.0f;
}
