#include "screens/views/MenuEntries.h"

#include "core/String.h"
#include "gui/core/GuiElement.h"
#include "gui/elements/GuiHighlight.h"
#include "gui/text/GuiText.h"

namespace {

// Entry colours: normal, highlighted, greyed, greyed and highlighted.
constexpr float kNormal[4] = {0.75f, 0.78f, 0.82f, 1.0f};
constexpr float kHighlighted[4] = {1.0f, 0.85f, 0.3f, 1.0f};
constexpr float kGreyed[4] = {0.38f, 0.4f, 0.44f, 1.0f};
constexpr float kGreyedHighlighted[4] = {0.55f, 0.5f, 0.36f, 1.0f};

} // namespace

void BindMenuEntries(cGuiElement* root, const char* const* names, const char* const* keys, int32_t count,
                     cGuiEventHandler* handler, cGuiText** out) {
    for (int32_t entry = 0; entry < count; ++entry) {
        cGuiText* text = root ? ClassCast<cGuiText>(root->FindChild(names[entry])) : nullptr;
        out[entry] = text;
        if (!text) continue;
        text->SetText(cString(keys[entry]), true);
        text->SetEventHandler(handler, false);
        text->SetMouseHit(true);
    }
}

void RefreshMenuEntries(cGuiText* const* entries, int32_t count, int32_t selected, const bool* available,
                        cGuiElement* highlight) {
    for (int32_t entry = 0; entry < count; ++entry) {
        cGuiText* text = entries[entry];
        if (!text) continue;
        const bool on = entry == selected;
        const bool greyed = available && !available[entry];
        const float* colour = greyed ? (on ? kGreyedHighlighted : kGreyed) : (on ? kHighlighted : kNormal);
        text->SetColor(colour[0], colour[1], colour[2], colour[3]);
        if (on && highlight) GuiCentreBarOnText(*text, *highlight);
    }
}
