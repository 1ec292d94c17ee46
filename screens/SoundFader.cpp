#include "screens/SoundFader.h"

#include <algorithm>

cString cSoundFader::Start(float current, float newTarget, float pace, const cString& newCallback) {
    level = current;
    target = newTarget;
    stepPerSecond = 1.0f / std::max(pace, 0.0001f);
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
