#include "screens/hud/FovScale.h"

#include "world/CameraFov.h"

void cFovScale::Apply(float scale) {
    if (scale == value || !(scale > 0.0f)) return;
    GetCameraFov()->Scale(scale / value);
    value = scale;
}
