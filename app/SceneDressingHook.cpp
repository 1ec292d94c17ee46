#include "app/SceneDressingHook.h"

#include "app/Game.h"
#include "render/Renderer.h"
#include "world/scene/FlagCloth.h"

void cSceneDressingHook::TimeStep(float time) {
    ++timeSteps;
    if (!g_Game) return;
    // All three steps first, then the three vertex updates: the renderer's lock is taken only for
    // the short writes. A time of 0 (a paused game) still runs both passes.
    for (size_t index : kClothOrder)
        if (FlagCloth* cloth = g_World->flagCloths[index].get()) cloth->Step(time, g_World->frameCounter);
    for (size_t index : kClothOrder)
        if (FlagCloth* cloth = g_World->flagCloths[index].get()) cloth->UpdateVertices(cRenderer::Instance());
}
