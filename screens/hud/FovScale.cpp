#include "screens/hud/FovScale.h"

#include "world/GameWorld.h"

void cFovScale::Apply(float scale) {
    if (scale == value || !(scale > 0.0f)) return;
    if (g_World) g_World->ScaleCameraFov(scale / value);
    value = scale;
}
