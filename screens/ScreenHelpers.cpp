#include "screens/ScreenHelpers.h"

#include "gui/core/GuiElement.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputDevice.h"

#include <algorithm>

int32_t WrapIndex(int32_t value, int32_t lowest, int32_t count) {
    if (value < lowest) return count - 1;
    if (value > count - 1) return lowest;
    return value;
}

void IgnoreAnswer(int32_t) {}

bool FilterNameCharacter(char16_t* character) {
    const char16_t c = *character;
    const bool passes =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ' || c == 0;
    if (passes) return false;
    *character = u' ';
    return true;
}

void SetInputLineText(cGuiText& element, const cString& prefix, const cString& text, int32_t caret, int32_t from,
                      int32_t to) {
    const cString part = text.Mid(from, std::max(to - from, 0));
    element.SetText(prefix.Concat(part), false);
    element.SetCursorPosition(prefix.Length() - from + caret);
}

void FitInputLine(cGuiText& element, const cString& prefix, const cString& text, int32_t caret) {
    const int32_t length = text.Length();
    SetInputLineText(element, prefix, text, caret, 0, length);
    if (element.GetLineCount() <= 1) return;
    int32_t end = std::min(caret + 8, length);
    int32_t start = 0;
    SetInputLineText(element, prefix, text, caret, start, end);
    // A prefix that alone takes more than one line can never be made to fit: the trimming stops
    // once nothing of the text is left.
    while (element.GetLineCount() > 1 && start < end) {
        ++start;
        SetInputLineText(element, prefix, text, caret, start, end);
    }
    while (end < length) {
        ++end;
        SetInputLineText(element, prefix, text, caret, start, end);
        if (element.GetLineCount() > 1) break;
    }
    if (element.GetLineCount() > 1) SetInputLineText(element, prefix, text, caret, start, std::max(end - 1, start));
}

bool IsButtonNewlyPressed(const cInputDevice& device, int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(device.downNow.size())) return false;
    const auto i = static_cast<size_t>(n);
    return device.downNow[i] && !device.downBefore[i];
}

cGuiElement* FindBelow(const cGuiElement* parent, const char* name) {
    if (!parent) return nullptr;
    if (cGuiElement* child = parent->FindChild(name)) return child;
    for (cGuiElement* child : parent->Children())
        if (cGuiElement* found = FindBelow(child, name)) return found;
    return nullptr;
}

void SetShown(cGuiElement* element, bool shown) {
    if (element) element->SetVisible(shown);
}

void SetFrame(cGuiElement* element, int32_t frame) {
    if (auto* icon = ClassCast<cGuiIcon>(element))
        icon->ApplyState(std::min(frame, std::max(icon->GetStateCount() - 1, 0)));
    else if (auto* box = ClassCast<cGuiFrameBox>(element))
        box->ApplyState(std::min(frame, std::max(box->GetStateCount() - 1, 0)));
}
