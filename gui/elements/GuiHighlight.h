#pragma once
// Fitting a highlight (a frame or bar) over the element that has the focus. A text element is
// fitted to the text it shows, honouring its alignment, rather than to its box.
class cGuiElement;

// The size of a highlight over the element with the margin (x, y) added, and its offset from the
// element's own corner. For a text element a width other than 0 fixes the highlight's width.
void GuiComputeHighlightRect(const cGuiElement& element, const float margin[2], float width, float size[2],
                             float offset[2]);
// Sizes the highlight and moves it over the element, one unit deeper. A width above 0 fixes the
// highlight's width; 0 lets it follow the element.
void GuiFitHighlight(const cGuiElement& element, cGuiElement& highlight, float width);
// Moves a bar of its own height so that the text's line lies in its middle: the bar's top sits as far
// above the line's top as its bottom sits below the line's foot (the line of a taller box is found
// by the text's vertical alignment). Only the height's place changes; both stay siblings.
void GuiCentreBarOnText(const cGuiElement& text, cGuiElement& bar);
