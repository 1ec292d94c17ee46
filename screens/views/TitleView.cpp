#include "screens/views/TitleView.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/InputDeviceManager.h"
#include "online/XenonSystemManager.h"
#include "screens/Backgrounds.h"
#include "world/GameWorld.h"

#include <cmath>

std::unique_ptr<GVTitle> g_TitleView;
bool g_SkipTitle = false;

namespace {

bool AnyPress() {
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    return devices && devices->AnyAssignedButtonDown();
}

constexpr const char* kTitleLayout = "_Title";

} // namespace

GVTitle::~GVTitle() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(kTitleLayout) == root) gui->DeleteElement(root);
}

void GVTitle::Init() {
    pressedBefore = AnyPress();
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !root) {
        root = gui->GetScreen(kTitleLayout, true, false);
        root->SetVisible(true);
        prompt = root->FindChild("PressAnyKey_Text");
    }
    // The title stands on the front end's picture, without the menus' frame and title bar.
    GIBackgrounds* backgrounds = GetBackgroundsScreen();
    backgrounds->SelectSet(GIBackgrounds::kFrontEndSet);
    backgrounds->Select(0, -1, -1, cString());
    backgrounds->Show();
    blinkTime = 0.0f;
    ShowPrompt(true);
}

void GVTitle::ShowPrompt(bool shown) {
    promptShown = shown;
    if (prompt) prompt->SetVisible(shown);
}

void GVTitle::Update(float time) {
    blinkTime = std::fmod(blinkTime + std::max(time, 0.0f), kBlinkPeriod);
    ShowPrompt(blinkTime < kBlinkShown);

    const bool pressed = AnyPress();
    // A key still held from before the title counts only once it is pressed again.
    const bool newPress = pressed && !pressedBefore;
    pressedBefore = pressed;
    if (requested || !GetGameFlow()) return;
    if (g_SkipTitle || newPress) {
        // A signed-in user is confirmed at once; without one the flow offers the sign-in while the
        // front end loads (the local service has no sign-in screen to wait for).
        if (XenonSystemManager* online = XenonSystemManager::Instance()) {
            online->RequestSignIn(0);
            online->SettleSignIn();
        }
        GetGameFlow()->RequestState(cGameFlow::kStateLoadFrontEnd);
        requested = true;
    }
}
