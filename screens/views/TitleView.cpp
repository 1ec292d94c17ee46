#include "screens/views/TitleView.h"

#include "world/GameWorld.h"
#include "media/InputDeviceManager.h"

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
        GetGameFlow()->RequestState(cGameFlow::kStateLoadFrontEnd);
        requested = true;
    }
}
