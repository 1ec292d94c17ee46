#include "screens/Backgrounds.h"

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
