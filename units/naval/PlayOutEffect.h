#pragma once
// Aftermath effects (explosions, sink effects, burning oil) are started and let go at once: the
// effect registry keeps them until they have played out.
#include "core/math/Vector3.h"

class cEffectDef;

// Starts the effect at the world point with no rotation and lets it play out on its own; false
// without a definition or when nothing started.
bool PlayOutEffectAt(cEffectDef* def, const cVector3& point);
