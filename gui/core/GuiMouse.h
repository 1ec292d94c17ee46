#pragma once
// The mouse as the GUI reads it in a frame: the first mouse's position in pixels and buttons, and
// the hit test's results that the elements share.
class cGuiElement;

struct sGuiMouseInput {
    bool present = false;
    float x = 0.0f; // pixels
    float y = 0.0f;
    bool leftDown = false;
    bool leftWasDown = false;
    bool rightDown = false;
    bool rightWasDown = false;
    // A button held or movement on an axis this frame.
    bool activity = false;
    float doubleClickTime = 0.5f;

    bool LeftPressed() const { return leftDown && !leftWasDown; }
    bool RightPressed() const { return rightDown && !rightWasDown; }
};

struct sGuiMouseState {
    float x = 0.5f; // GUI coordinates
    float y = 0.5f;
    cGuiElement* hit = nullptr;
    float nearest = 1e10f;
};
