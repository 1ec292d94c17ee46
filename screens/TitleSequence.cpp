#include "screens/TitleSequence.h"

#include "media/InputActionMap.h"

#include <algorithm>
#include <utility>

void GTitleSequence::AddTitle(const cString& title, const cString& second, tDone done) {
    entries.push_back({title, second, std::move(done)});
}

void GTitleSequence::Update(float frameTime, cCaptionDisplay& display) {
    Update(frameTime, display, InputIsActionDown(kSkipAction));
}

void GTitleSequence::Update(float frameTime, cCaptionDisplay& display, bool skip) {
    if (!showing) {
        if (entries.empty()) return;
        const cCaptionDisplay::Times times = display.ShowCaption(entries.front().title);
        fadeIn = times.fadeIn;
        hold = times.hold;
        fadeOut = times.fadeOut;
        showing = true;
        clock = 0.0f;
    } else {
        clock += std::max(frameTime, 0.0f);
    }
    const float fadeOutStart = std::max(fadeIn, 0.0f) + std::max(hold, 0.0f);
    // A skip goes straight to the fade-out, from the fade value the title has reached.
    if (skip && clock < fadeOutStart) {
        const float reached = clock < fadeIn ? clock / fadeIn : 1.0f;
        clock = fadeOutStart + (1.0f - reached) * std::max(fadeOut, 0.0f);
    }
    const float end = fadeOutStart + std::max(fadeOut, 0.0f);
    if (clock >= end) {
        display.SetCaptionAlpha(0.0f);
        display.HideCaption();
        showing = false;
        alpha = 0.0f;
        tDone done = std::move(entries.front().done);
        entries.pop_front();
        if (done) done();
        return;
    }
    if (clock < fadeIn)
        alpha = clock / fadeIn;
    else if (clock < fadeOutStart)
        alpha = 1.0f;
    else
        alpha = 1.0f - (clock - fadeOutStart) / fadeOut;
    display.SetCaptionAlpha(alpha);
}

void GTitleSequence::Clear(cCaptionDisplay* display) {
    if (showing && display) display->HideCaption();
    entries.clear();
    showing = false;
    alpha = 0.0f;
}
