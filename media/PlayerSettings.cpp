#include "media/PlayerSettings.h"

namespace {

const sPlayerSettings kDefaults;
sPlayerSettings* current = nullptr;
sPlayerSettings::tStore storeOptions = nullptr;

} // namespace

const sPlayerSettings& sPlayerSettings::Current() {
    return current ? *current : kDefaults;
}

void sPlayerSettings::SetCurrent(sPlayerSettings* settings) {
    current = settings;
}

void sPlayerSettings::SetStore(tStore store) {
    storeOptions = store;
}

void sPlayerSettings::SetInputModifiers(bool swap, bool invertCamera, bool invertPlane) {
    if (!current) return;
    current->previousSwapSticks = current->swapSticks;
    current->previousInvertCameraY = current->invertCameraY;
    current->previousInvertPlaneY = current->invertPlaneY;
    current->previousSwapMapSticks = current->swapMapSticks;
    current->swapSticks = swap;
    current->invertCameraY = invertCamera;
    current->invertPlaneY = invertPlane;
    if (storeOptions) storeOptions();
}
