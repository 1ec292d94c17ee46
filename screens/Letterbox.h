#pragma once
// The letterbox bars of the cut-scene screens ("up_Icon" and "down_Icon" of "GUI_movie"): each bar
// grows from the screen's edge toward its full height (0.14 of the screen on a wide display, 0.18
// otherwise) at 0.0625 a second and shrinks at 0.05 a second; a reversal starts from where the bars
// stand. The post-processing chain's letterbox follows the height.
class cGuiElement;

class GLetterbox {
public:
    static constexpr float kOpenSpeed = 0.0625f;
    static constexpr float kCloseSpeed = 1.0f / 20.0f;
    // The height of bars that have closed: hidden, and an opening starts from 0.
    static constexpr float kClosedHeight = -0.01f;

    // Loads "GUI_movie" (without a GUI only the heights move) and takes the full height from the
    // display.
    void Create();
    // The root of the layout, for the screen's collected elements.
    cGuiElement* Root() const { return root; }

    void Show();
    void Hide();
    // Full height at once (the start of a cut-scene).
    void ShowAtOnce();
    // One frame of the bars, their elements and the post-processing letterbox.
    void Step(float frameTime);
    // The screen that owned the letterbox is hidden: the picture loses its bars, the height stays.
    static void ClearPictureLetterbox();

    bool opening = false;
    bool closing = false;
    float barHeight = 0.0f;
    float barTarget = 0.18f;

private:
    cGuiElement* upBar = nullptr;
    cGuiElement* downBar = nullptr;
    cGuiElement* root = nullptr;
    // The bars were drawn at the last step (the letterbox is written until they have gone).
    bool drawn = false;
};
