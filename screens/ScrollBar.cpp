#include "screens/ScrollBar.h"

#include "gui/core/GuiElement.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

float PointerY() {
    float x = 0.0f;
    float y = 0.0f;
    if (const cGuiManager* gui = cGuiManager::Instance()) gui->GetMousePointerPosition(x, y);
    return y;
}

} // namespace

void GScrollBar::Reset(cGuiElement* newContent) {
    if (newContent) {
        content = newContent;
        restY = content->GetPosition().y;
    }
    offset = 0.0f;
    direction = 0;
    held = false;
    dragging = false;
    movedByInput = false;
    Place();
}

void GScrollBar::Attach(cGuiElement* newBar, float trackLength, cGuiElement* up, cGuiElement* down) {
    bar = newBar;
    upArrow = up;
    downArrow = down;
    track = std::max(trackLength, 0.0f);
    if (bar) barRestY = bar->GetPosition().y;
    Place();
}

void GScrollBar::SetExtent(float newExtent) {
    extent = std::max(newExtent, 0.0f);
    offset = std::clamp(offset, 0.0f, extent);
    const bool scrolls = newExtent > 0.0f;
    if (bar) bar->SetAlpha(scrolls ? kBarOn : kBarOff);
    for (cGuiElement* arrow : {upArrow, downArrow})
        if (arrow) arrow->SetAlpha(scrolls ? kArrowOn : kArrowOff);
    Place();
}

void GScrollBar::ScrollTo(float position) {
    offset = std::clamp(position, 0.0f, extent);
    Place();
}

void GScrollBar::ScrollUp(float step) {
    ScrollTo(offset - step);
}

void GScrollBar::ScrollDown(float step) {
    ScrollTo(offset + step);
}

void GScrollBar::StartScroll(int32_t newDirection, float newSpeed, bool newHeld) {
    direction = newDirection == 1 || newDirection == 2 ? newDirection : 0;
    speed = direction != 0 ? std::max(newSpeed, 0.0f) : 0.0f;
    held = direction != 0 && newHeld;
}

void GScrollBar::SetInputEnabled(bool enabled) {
    inputEnabled = enabled;
    if (!enabled) dragging = false;
}

float GScrollBar::InputMotion(float dt) const {
    float motion = 0.0f;
    const float stick = InputGetActionValue(kScrollStickAction);
    if (std::fabs(stick) > kStickDeadZone) motion += stick * kStickSpeed * dt;
    motion += InputGetActionValue(kScrollWheelAction) * kWheelStep / 1.2f;
    return motion;
}

void GScrollBar::HandleInput(float dt) {
    if (direction != 0) {
        // A held arrow scrolls by time; a single press moves one reference frame's step.
        const float step = held ? speed * kReferenceFrameRate * std::max(dt, 0.0f) : speed;
        if (direction == 1)
            ScrollUp(step);
        else
            ScrollDown(step);
        if (!held) direction = 0;
    }
    movedByInput = false;
    if (!inputEnabled) return;
    if (dragging) {
        if (track > 0.0f && extent > 0.0f) ScrollTo(dragStartOffset + (PointerY() - dragStartPointer) / track * extent);
        return;
    }
    if (const float motion = InputMotion(dt); motion != 0.0f && extent > 0.0f) {
        ScrollDown(motion);
        movedByInput = true;
    }
}

void GScrollBar::BeginDrag() {
    if (!inputEnabled) return;
    dragging = true;
    dragStartPointer = PointerY();
    dragStartOffset = offset;
}

void GScrollBar::EndDrag() {
    dragging = false;
}

bool GScrollBar::Owns(const cGuiElement* element) const {
    return element && (element == bar || element == upArrow || element == downArrow);
}

bool GScrollBar::IsBusy(const cGuiElement* element) const {
    if (!element) return false;
    if (element == bar) return dragging;
    if (element == upArrow) return direction == 1;
    if (element == downArrow) return direction == 2;
    return false;
}

void GScrollBar::RefreshPositions() {
    if (content) restY = content->GetPosition().y + offset;
    if (bar) barRestY = bar->GetPosition().y - (extent > 0.0f ? offset / extent * track : 0.0f);
}

void GScrollBar::Place() {
    if (content) content->SetPosY(restY - offset);
    if (bar) bar->SetPosY(barRestY + (extent > 0.0f ? offset / extent * track : 0.0f));
}
