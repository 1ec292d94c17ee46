#include "gui/GuiManager.h"

void cGuiManager::PauseMovies(bool paused) {
    moviesPaused = paused;
}

cGuiManager* GetGuiManager() {
    return cGuiManager::GetOrCreate();
}
