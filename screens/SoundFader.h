#pragma once
// The fade of the game's sound: the level moves toward its target by at most its step per second;
// one that arrives hands back the script function to call once.
#include "core/String.h"

class cSoundFader {
public:
    // Starts from the sound's current level toward target; the step per second is 1 / pace (pace
    // taken as at least 0.0001). Runs the first step of 0.0001 s and returns its callback.
    cString Start(float current, float target, float pace, const cString& callback);
    // One frame of dt seconds; the callback to call now (emptied here), else empty. changed tells
    // whether the level moved.
    cString Step(float dt, bool& changed);

    float level = 1.0f;
    float target = 1.0f;
    float stepPerSecond = 0.0f;
    cString callback;
};
