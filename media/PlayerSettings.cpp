#include "media/PlayerSettings.h"

namespace {

const sPlayerSettings kDefaults;
sPlayerSettings* current = nullptr;

} // namespace

const sPlayerSettings& sPlayerSettings::Current() {
    return current ? *current : kDefaults;
}

void sPlayerSettings::SetCurrent(sPlayerSettings* settings) {
    current = settings;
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
}

void sPlayerSettings::RestorePreviousInputModifiers() {
    if (!current) return;
    current->swapSticks = current->previousSwapSticks;
    current->invertCameraY = current->previousInvertCameraY;
    current->invertPlaneY = current->previousInvertPlaneY;
    current->swapMapSticks = current->previousSwapMapSticks;
}
