#include "screens/Backgrounds.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"

void GIBackgrounds::Select(int32_t newBackground, int32_t newFrame, int32_t newTitleFrame, const cString& newTitle) {
    background = newBackground;
    frame = newFrame;
    titleFrame = newTitleFrame;
    title = newTitle;
}

GIBackgrounds* GetBackgroundsScreen() {
    GIBackgrounds* screen = GIBackgrounds::GetOrCreate();
    screen->Create();
    return screen;
}

void DestroyBackgroundsScreen() {
    if (!GIBackgrounds::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    // The singleton base takes the screen off the registry.
    delete GIBackgrounds::Instance();
}
