#include "core/window/WindowBase.h"

void cWindowBase::ApplySize(bool fullScreen, int32_t width, int32_t height, float desktopAspect) {
    this->width = width;
    this->height = height;
    this->fullScreen = fullScreen;
    if (fullScreen)
        aspect = desktopAspect;
    else if (height > 0)
        aspect = static_cast<float>(width) / static_cast<float>(height);
    wideScreen = aspect > 4.0f / 3.0f;
    is1280x720 = width == 1280 && height == 720;
}
