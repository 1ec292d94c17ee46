#include "app/SceneDressingHook.h"

#include "app/Game.h"
#include "render/Renderer.h"
#include "world/scene/FlagCloth.h"

void cSceneDressingHook::TimeStep(float time) {
    ++timeSteps;
    if (!g_Game) return;
    // All three steps first, then the three vertex updates: the renderer's lock is taken only for
    // the short writes.
    for (const auto& cloth : g_World->flagCloths)
        if (cloth) cloth->Step(time, g_World->frameCounter);
    for (const auto& cloth : g_World->flagCloths)
        if (cloth) cloth->UpdateVertices(cRenderer::Instance());
}
