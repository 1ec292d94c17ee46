#pragma once
// The fade of the game's sound: the level moves toward its target by at most its speed per second;
// one that arrives hands back the script function to call once.
#include "core/String.h"

class cSoundFader {
public:
    // Starts from the sound's current level toward target at speed level units a second (a speed
    // not above 0.0001, or not finite, moves at once: 10,000 a second). Runs the first step of
    // 0.0001 s and returns its callback.
    cString Start(float current, float target, float speed, const cString& callback);
    // One frame of dt seconds; the callback to call now (emptied here), else empty. changed tells
    // whether the level moved.
    cString Step(float dt, bool& changed);

    float level = 1.0f;
    float target = 1.0f;
    float stepPerSecond = 0.0f;
    cString callback;
};
