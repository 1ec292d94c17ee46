#pragma once
// Minimal: Init makes only the clock, the window, the renderer and the game object's frame steps
// and opens the window from the default settings; the frame draws an empty picture and turns the
// close request into a quit in place of the game object's step, which does not exist yet.
//
// The game's application object: Init creates the engine's managers, Frame is what the window's
// message loop calls once per frame.
#include "app/VornApp.h"

#include <string>

class cSkeletonAppTessmark : public VornApp {
public:
    cSkeletonAppTessmark() = default;
    ~cSkeletonAppTessmark() override = default;

    // window: the window argument handed on to the window (0 from the entry point); commandLine:
    // the switches ("cachedload" from the entry point; "fixfps" fixes the frame time at 50 ms).
    void Init(int32_t window, const std::string& commandLine);
    // Ticks the clock, runs the game's step with the frame time and sets the window's quit flag
    // when the game wants to quit.
    void Frame() override;

    // The frame time handed to the game by the last Frame, in seconds.
    float LastFrameTime() const { return lastFrameTime; }
    // The game's quit flag.
    bool quit = false;

private:
    // The game object's step: a close request quits at once, as it does before the front end is
    // loaded, and the frame is drawn empty.
    void OnMove(float frameTime);

    float lastFrameTime = 0.0f;
};
