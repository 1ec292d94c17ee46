#include "screens/views/TitleView.h"

#include "media/InputDeviceManager.h"
#include "online/XenonSystemManager.h"
#include "world/GameWorld.h"

std::unique_ptr<GVTitle> g_TitleView;
bool g_SkipTitle = false;

namespace {

bool AnyPress() {
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    return devices && devices->AnyAssignedButtonDown();
}

} // namespace

void GVTitle::Init() {
    pressedBefore = AnyPress();
}

void GVTitle::Update(float time) {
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
