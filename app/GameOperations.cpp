// Small operations of the game object: the scene's environment, the end of a loading section and
// the release of the scene's cached references.
#include "app/Game.h"
#include "screens/views/InGameView.h"

#include "environment/Environment.h"
#include "render/PostProcessPipeline.h"

void GGame::LoadEnvironment() {
    world.environment = std::make_unique<MEnvironment>();
    world.environment->Load();
}

// The post-processing forgets the scene's focus node; the renderer keeps no state of a scene that
// it would drop here (its end-of-scene step belongs with the renderer, 41b).
void GGame::ReleaseSceneEffects() {
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->OnSceneEnd();
    for (cRefPtr<cRefCounted>& slot : sceneCache)
        slot.Reset();
}

void GGame::HidePleaseWait() {
    if (pleaseWait) pleaseWait->Hide();
}

int32_t GGame::Difficulty() const {
    return profile.difficulty;
}

void GGame::OnCameraMoverCleared() {
    if (g_InGameView) g_InGameView->movieCamera = false;
}

bool GGame::IsSceneViewOpen() const {
    return g_InGameView != nullptr;
}

cScoringEvents* GGame::ScoringEvents() {
    return scoring.get();
}

void GGame::RequestQuit() {
    g_QuitRequested = true;
}
