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

// Minimal: the renderer keeps nothing of a scene yet, so only the post-processing is told.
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
