#include "gui/elements/GuiHighlight.h"

#include "gui/core/GuiElement.h"
#include "gui/text/GuiText.h"

void GuiComputeHighlightRect(const cGuiElement& element, const float margin[2], float width, float size[2],
                             float offset[2]) {
    const float w = element.GetWidth();
    const float h = element.GetHeight();
    size[0] = w + margin[0];
    size[1] = h + margin[1];
    offset[0] = -margin[0] / 2.0f;
    offset[1] = -margin[1] / 2.0f;
    if (element.GetKind() != kGuiText) return;
    const auto& text = static_cast<const cGuiText&>(element);
    // The text's own extent, not its box: a short entry in a wide box gets a short highlight.
    size[0] = width != 0.0f ? width : text.GetTextWidth() / 960.0f + margin[0];
    size[1] = text.GetTextHeight() + margin[1];
    const float spareX = w - (size[0] - margin[0]);
    if (text.align == cGuiText::kCenter)
        offset[0] += spareX / 2.0f;
    else if (text.align == cGuiText::kRight)
        offset[0] += spareX;
    const float spareY = h - (size[1] - margin[1]);
    if (text.verticalAlign == cGuiText::kMiddle)
        offset[1] += spareY / 2.0f;
    else if (text.verticalAlign == cGuiText::kBottom)
        offset[1] += spareY;
}

void GuiFitHighlight(const cGuiElement& element, cGuiElement& highlight, float width) {
    // A little wider than the entry so that the frame does not touch its first and last letters.
    const float margin[2] = {0.02f, 0.0f};
    float size[2];
    float offset[2];
    GuiComputeHighlightRect(element, margin, width, size, offset);
    if (width > 0.0f) size[0] = width;
    highlight.SetSize(size[0], size[1]);
    // Both rectangles are placed by their pivots: measure from their top-left corners instead.
    offset[0] += highlight.GetWidth() * highlight.GetPivotX() - element.GetWidth() * element.GetPivotX();
    offset[1] += highlight.GetHeight() * highlight.GetPivotY() - element.GetHeight() * element.GetPivotY();
    const cVector3 at = element.GetAbsolutePosition();
    highlight.SetAbsolutePosition({at.x + offset[0], at.y + offset[1], at.z + 1.0f});
}

void GuiCentreBarOnText(const cGuiElement& text, cGuiElement& bar) {
    const float margin[2] = {0.0f, 0.0f};
    float size[2];
    float offset[2];
    GuiComputeHighlightRect(text, margin, 0.0f, size, offset);
    const float lineTop = text.GetPosition().y - text.GetHeight() * text.GetPivotY() + offset[1];
    const float barTop = lineTop + (size[1] - bar.GetHeight()) / 2.0f;
    bar.SetPosY(barTop + bar.GetHeight() * bar.GetPivotY());
}
