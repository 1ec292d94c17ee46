#pragma once
// Minimal: scrolls one clipped content element by steps, by its arrows' held presses and by a drag
// of its bar, and sizes the bar from the content's extent; it lacks the mouse wheel and the pad's
// stick scrolling of the pages that 32d brings.
//
// The scroller of a page's clipped content: the content moves up from its rest position by the
// scroll offset (0 to the extent), and the bar travels its track in step.
#include <cstdint>

class cGuiElement;

class GScrollBar {
public:
    // Arrow alphas: usable and not.
    static constexpr float kArrowOn = 1.0f;
    static constexpr float kArrowOff = 0.25f;
    // Bar alphas: something to scroll and nothing.
    static constexpr float kBarOn = 1.0f;
    static constexpr float kBarOff = 0.2f;
    // What a held arrow scrolls per second.
    static constexpr float kHeldSpeed = 0.5f;

    // A content element keeps its present position as the rest position; none puts the content
    // back at rest. Either way the offset returns to 0.
    void Reset(cGuiElement* newContent = nullptr);
    // The bar moves along a track of that length below its present position.
    void Attach(cGuiElement* newBar, float trackLength, cGuiElement* up, cGuiElement* down);
    // How far the content reaches past its clip (0 or less: nothing to scroll). The offset stays
    // within it, the bar shows how much there is.
    void SetExtent(float newExtent);
    void ScrollUp(float step);
    void ScrollDown(float step);
    // A held arrow: direction 0 stops, 1 scrolls up, 2 down.
    void StartScroll(int32_t direction);
    // The per-frame step: a held arrow or a running drag moves the content.
    void HandleInput(float dt);
    void BeginDrag();
    void EndDrag();
    // The positions of the bar and the content are read again (they were moved by their layout).
    void RefreshPositions();

    float Offset() const { return offset; }
    float Extent() const { return extent; }
    bool IsDragging() const { return dragging; }
    // A held arrow or a drag is moving the content.
    bool IsMoving() const { return held != 0 || dragging; }

private:
    void Place();

    cGuiElement* content = nullptr;
    cGuiElement* bar = nullptr;
    cGuiElement* upArrow = nullptr;
    cGuiElement* downArrow = nullptr;
    float restY = 0.0f;
    float barRestY = 0.0f;
    float track = 0.0f;
    float extent = 0.0f;
    float offset = 0.0f;
    int32_t held = 0;
    bool dragging = false;
    float dragStartPointer = 0.0f;
    float dragStartOffset = 0.0f;
};
