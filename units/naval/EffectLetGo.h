#pragma once
// Handing a running effect back to the effect system when its ship part no longer needs it.
#include "core/RefCounted.h"
#include "environment/Effect.h"

namespace EffectLetGo {

// Stops the effect and lets it release itself once it has faded out; the handle is cleared.
inline void LetGo(cRefPtr<cEffect>& effect) {
    if (!effect) return;
    effect->Stop();
    effect->autoRelease = true;
    effect.Reset();
}

} // namespace EffectLetGo
