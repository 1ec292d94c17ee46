// Small operations of the game object: the scene's environment, the end of a loading section and
// the release of the scene's cached references.
#include "app/Game.h"

#include "environment/Environment.h"
#include "render/PostProcessPipeline.h"

void GGame::LoadEnvironment() {
    managers.environment = std::make_unique<MEnvironment>();
    managers.environment->Load();
}

// Minimal: the renderer keeps nothing of a scene yet, so only the post-processing is told.
void GGame::ReleaseSceneEffects() {
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->OnSceneEnd();
    for (cRefPtr<cRefCounted>& slot : sceneCache)
        slot.Reset();
}
