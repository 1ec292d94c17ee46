#pragma once
// Saves what a camera sees: one frame of the camera's scene is drawn into the targets and the
// viewport's part of the back buffer is written as a bitmap (the cube-map capture calls it once per
// face).
#include "core/String.h"

class cCamera;
class cRenderTargetSet;

// Writes baseName + ".bmp" (also when the base name already ends so) at the size of the camera's
// viewport. Nothing is written when there is no renderer or viewport or the surface cannot be made.
void SaveCameraView(cCamera* camera, const cString& baseName, cRenderTargetSet* targets);
