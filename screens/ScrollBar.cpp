#include "screens/ScrollBar.h"

#include "gui/core/GuiElement.h"
#include "gui/core/GuiManager.h"

#include <algorithm>
#include <cstdint>

void GScrollBar::Reset(cGuiElement* newContent) {
    if (newContent) {
        content = newContent;
        restY = content->GetPosition().y;
    }
    offset = 0.0f;
    held = 0;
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

void GScrollBar::ScrollUp(float step) {
    offset = std::clamp(offset - step, 0.0f, extent);
    Place();
}

void GScrollBar::ScrollDown(float step) {
    offset = std::clamp(offset + step, 0.0f, extent);
    Place();
}

void GScrollBar::StartScroll(int32_t direction) {
    held = direction;
}

void GScrollBar::HandleInput(float dt) {
    if (held == 1) ScrollUp(kHeldSpeed * dt);
    if (held == 2) ScrollDown(kHeldSpeed * dt);
    if (!dragging || track <= 0.0f || extent <= 0.0f) return;
    float x = 0.0f;
    float y = 0.0f;
    if (const cGuiManager* gui = cGuiManager::Instance()) gui->GetMousePointerPosition(x, y);
    offset = std::clamp(dragStartOffset + (y - dragStartPointer) / track * extent, 0.0f, extent);
    Place();
}

void GScrollBar::BeginDrag() {
    dragging = true;
    float x = 0.0f;
    dragStartPointer = 0.0f;
    if (const cGuiManager* gui = cGuiManager::Instance()) gui->GetMousePointerPosition(x, dragStartPointer);
    dragStartOffset = offset;
}

void GScrollBar::EndDrag() {
    dragging = false;
}

void GScrollBar::RefreshPositions() {
    if (content) restY = content->GetPosition().y + offset;
    if (bar) barRestY = bar->GetPosition().y - (extent > 0.0f ? offset / extent * track : 0.0f);
}

void GScrollBar::Place() {
    if (content) content->SetPosY(restY - offset);
    if (bar) bar->SetPosY(barRestY + (extent > 0.0f ? offset / extent * track : 0.0f));
}
