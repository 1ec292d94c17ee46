#pragma once
// The scroller of a page's clipped content: the content moves up from its rest position by the
// scroll offset (0 to the extent), and the bar travels its track in step. It moves by steps, to a
// position, by its arrows' presses (held or one step), by a drag of its bar and, while its input is
// enabled, by the menus' scroll stick and the mouse wheel.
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
    // Arrow speeds are given per frame of this rate, so that a slower frame scrolls as far.
    static constexpr float kReferenceFrameRate = 60.0f;
    // The arrows' speed when the page names none: half the screen's height per second.
    static constexpr float kDefaultSpeed = 0.5f / kReferenceFrameRate;
    // The menus' scroll stick (down is positive) and the mouse wheel (rolled towards the user is
    // positive), read while the input is enabled.
    static constexpr int32_t kScrollStickAction = 72;
    static constexpr int32_t kScrollWheelAction = 73;
    // The stick's rest wobble is ignored; a full deflection scrolls this far per second.
    static constexpr float kStickDeadZone = 0.25f;
    static constexpr float kStickSpeed = 0.5f;
    // What one notch of the wheel (read as 1.2) scrolls.
    static constexpr float kWheelStep = 0.05f;

    // A content element keeps its present position as the rest position; none puts the content
    // back at rest. Either way the offset returns to 0 and a scroll or drag in progress ends.
    void Reset(cGuiElement* newContent = nullptr);
    // The bar moves along a track of that length below its present position.
    void Attach(cGuiElement* newBar, float trackLength, cGuiElement* up, cGuiElement* down);
    // How far the content reaches past its clip (0 or less: nothing to scroll). The offset stays
    // within it, the bar shows how much there is.
    void SetExtent(float newExtent);
    // The offset becomes the position, kept within 0 and the extent.
    void ScrollTo(float position);
    void ScrollUp(float step);
    void ScrollDown(float step);
    // To the end of the content, where the newest line of a growing text is.
    void ScrollToEnd() { ScrollTo(extent); }
    // An arrow's press: direction 0 stops, 1 scrolls up, 2 down, by speed per reference frame;
    // held keeps it scrolling until stopped, otherwise it moves one step at the next frame.
    void StartScroll(int32_t direction, float speed = kDefaultSpeed, bool held = true);
    void StopScroll() { StartScroll(0, 0.0f, false); }
    // The per-frame step: a pressed arrow, a running drag and the scroll input move the content.
    void HandleInput(float dt);
    // A drag follows the pointer's vertical motion from here until EndDrag.
    void BeginDrag();
    void EndDrag();
    // The positions of the bar and the content are read again (they were moved by their layout).
    void RefreshPositions();
    // Whether the stick, the wheel and drags reach this bar (the page's focused box).
    void SetInputEnabled(bool enabled);

    float Offset() const { return offset; }
    float Extent() const { return extent; }
    bool CanScroll() const { return extent > 0.0f; }
    bool IsInputEnabled() const { return inputEnabled; }
    bool IsDragging() const { return dragging; }
    // A pressed arrow, a drag or the scroll input is moving the content.
    bool IsMoving() const { return direction != 0 || dragging || movedByInput; }
    // The arrow direction in progress (0 none) and whether it is held.
    int32_t ScrollDirection() const { return direction; }
    bool IsHeld() const { return held; }
    cGuiElement* Bar() const { return bar; }
    cGuiElement* UpArrow() const { return upArrow; }
    cGuiElement* DownArrow() const { return downArrow; }
    // The element is this bar's bar or one of its arrows.
    bool Owns(const cGuiElement* element) const;
    // The element is this bar's bar while dragged, or its arrow while it scrolls.
    bool IsBusy(const cGuiElement* element) const;

private:
    void Place();
    // The analog part of the input: the stick by time, the wheel by notches.
    float InputMotion(float dt) const;

    cGuiElement* content = nullptr;
    cGuiElement* bar = nullptr;
    cGuiElement* upArrow = nullptr;
    cGuiElement* downArrow = nullptr;
    float restY = 0.0f;
    float barRestY = 0.0f;
    float track = 0.0f;
    float extent = 0.0f;
    float offset = 0.0f;
    int32_t direction = 0;
    float speed = 0.0f;
    bool held = false;
    bool inputEnabled = true;
    bool movedByInput = false;
    bool dragging = false;
    float dragStartPointer = 0.0f;
    float dragStartOffset = 0.0f;
};
