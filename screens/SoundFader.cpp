#include "screens/SoundFader.h"

#include <algorithm>
#include <cmath>

cString cSoundFader::Start(float current, float newTarget, float speed, const cString& newCallback) {
    level = current;
    target = newTarget;
    // A speed too small to tell, or none at all (a fade over no time), moves at once.
    stepPerSecond = std::isfinite(speed) && speed > 0.0001f ? speed : 10000.0f;
    callback = newCallback;
    bool changed = false;
    return Step(0.0001f, changed);
}

cString cSoundFader::Step(float dt, bool& changed) {
    const float before = level;
    const float step = stepPerSecond * dt;
    level = level < target ? std::min(level + step, target) : std::max(level - step, target);
    changed = level != before;
    if (level != target || callback.Length() == 0) return cString();
    cString call = callback;
    callback = cString();
    return call;
}
