#include "screens/EngineMovieCamera.h"

#include "screens/views/InGameView.h"

GIEngineMovieCamera* GIEngineMovieCamera::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->engineMovieScreen) {
        g_InGameView->engineMovieScreen = std::make_unique<GIEngineMovieCamera>();
        g_InGameView->engineMovieScreen->Create();
    }
    return g_InGameView->engineMovieScreen.get();
}

void GIEngineMovieCamera::Create() {
    GInterface::Create();
    bars.Create();
}

void GIEngineMovieCamera::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(bars.Root());
}
