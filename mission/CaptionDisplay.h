#pragma once
// What the caption sequence asks of the screens that show it: the messages screen puts the caption
// on its narrative panel and tells how long to fade it in, hold it and fade it out; the counters
// screen shows the countdown's label line and the minimap its running time. The screens sit above
// the mission and register themselves with the sequence while they exist.
#include "core/String.h"

class cCaptionDisplay {
public:
    struct Times {
        float fadeIn = 0.0f;
        float hold = 0.0f;
        float fadeOut = 0.0f;
    };

    virtual ~cCaptionDisplay() = default;
    // Shows the caption (a text key) and answers its times.
    virtual Times ShowCaption(const cString& text) = 0;
    // The caption's opacity, 0 to 1.
    virtual void SetCaptionAlpha(float alpha) = 0;
    virtual void HideCaption() = 0;
    // The countdown's label line of the counters screen.
    virtual void ShowCountdownLine(const cString& label) = 0;
    virtual void HideCountdownLine() = 0;
    // The minimap's countdown: the share of the time left (0 to 1) and the seconds left.
    virtual void ShowCountdownTime(float share, float secondsLeft) = 0;
    virtual void HideCountdownTime() = 0;
};
