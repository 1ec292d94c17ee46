#include "screens/hud/FovScale.h"

#include "scene/Camera.h"
#include "world/GameWorld.h"

void cFovScale::Apply(float scale) {
    if (scale == value || !(scale > 0.0f)) return;
    if (cCamera* camera = g_World ? g_World->camera.Get() : nullptr) camera->SetFov(camera->GetFov() * scale / value);
    value = scale;
}
