#pragma once
// Minimal: only the steps that draw one frame (begin, an empty picture, end and present); it lacks
// the states, the world, the script host and everything else of the game object.
//
// The game object: runs the game's states and draws its frames. The application's Init makes it.
#include "core/RegisteredSingleton.h"

class GGame : public cRegisteredSingleton<GGame> {
public:
    GGame() = default;
    ~GGame() override = default;

    // Starts the renderer's frame (once: a frame already begun stays begun); false when there is no
    // renderer to draw with.
    bool BeginRenderFrame();
    // Draws the frame's picture.
    void Render();
    // Ends the frame and presents it.
    void EndFrame();
};
