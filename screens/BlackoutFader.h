#pragma once
// The fade of the picture to black and back: the level moves toward its target so that it arrives
// when the fade's time is up; the step after the one that ended the fade hands back the script
// function to call, once.
#include "core/String.h"

class cBlackoutFader {
public:
    // Starts a fade toward level over time seconds (a running one is replaced, its callback
    // dropped) and runs its first step of 0.0001 s; returns that step's callback, as Step. A
    // negative time skips the fade: the level takes the target and the callback comes at once.
    cString Start(float level, float time, const cString& callback);
    // One frame of dt seconds; the callback to call now (emptied here), else empty.
    cString Step(float dt);

    float level = 0.0f;
    float target = 0.0f;
    float timeLeft = 0.0f;
    cString callback;
    // The last step (or start) brought a running fade to its end.
    bool ended = false;
};
