#include "screens/BlackoutFader.h"

cString cBlackoutFader::Start(float newLevel, float time, const cString& newCallback) {
    target = newLevel;
    timeLeft = time + 0.0001f;
    callback = newCallback;
    return Step(0.0001f);
}

cString cBlackoutFader::Step(float dt) {
    ended = false;
    if (timeLeft > 0.0f) {
        if (dt >= timeLeft) {
            level = target;
            timeLeft = 0.0f;
            ended = true;
        } else {
            level += dt * (target - level) / timeLeft;
            timeLeft -= dt;
        }
        // The callback waits for the step after the one that ended the fade.
        return cString();
    }
    // A start with a negative time skips the fade: the level takes the target at once.
    level = target;
    if (callback.Length() == 0) return cString();
    cString call = callback;
    callback = cString();
    return call;
}
