#include "gui/GuiManager.h"

void cGuiManager::PauseMovies(bool paused) {
    moviesPaused = paused;
}

void cGuiManager::Update(float time, bool restricted) {
    ++updates;
    lastUpdateTime = time;
    lastUpdateRestricted = restricted;
}

void cGuiManager::SetMousePointerEnabled(bool enabled) {
    pointerEnabled = enabled;
    if (!enabled) pointerVisible = false;
}

cGuiManager* GetGuiManager() {
    return cGuiManager::GetOrCreate();
}

cRefPtr<cGuiTexture> cGuiManager::GetTexture(const cString&, float) {
    return {};
}
