#pragma once
// The on-screen title sequence of a mission: titles queued by the mission (a new objective's title,
// a chapter's name) are shown one after the other as captions, each fading in, held for as long as
// the caption's display says, and fading out; the skip input ends the shown one early. The
// captions themselves belong to the in-game messages screen, which implements the display below
// and runs the sequence's update from its own (the mission's caption display).
#include "core/String.h"
#include "mission/CaptionDisplay.h"

#include <cstdint>
#include <deque>
#include <functional>

class GTitleSequence {
public:
    // The input action that ends the shown title early.
    static constexpr int32_t kSkipAction = 231;
    using tDone = std::function<void()>;

    // Appends a title (a text key) with its second text and what to run once it has been shown.
    void AddTitle(const cString& title, const cString& second, tDone done = {});
    // The frame's step: starts the next title when none is shown, moves the shown one's fade on by
    // the frame time (to its fade-out when skipped) and ends it after its fade-out.
    void Update(float frameTime, cCaptionDisplay& display, bool skip);
    // The same with the skip read from the input (action 231 newly pressed).
    void Update(float frameTime, cCaptionDisplay& display);
    // Drops every title; a shown one is hidden without its completion.
    void Clear(cCaptionDisplay* display);

    bool IsShowing() const { return showing; }
    size_t Pending() const { return entries.size(); }
    // The shown title's fade value (0 to 1).
    float Alpha() const { return alpha; }

private:
    struct sEntry {
        cString title;
        cString second;
        tDone done;
    };
    std::deque<sEntry> entries;
    bool showing = false;
    float clock = 0.0f;
    float fadeIn = 0.0f;
    float hold = 0.0f;
    float fadeOut = 0.0f;
    float alpha = 0.0f;
};
