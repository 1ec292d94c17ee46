#include "gui/elements/GuiScrollbar.h"

#include "core/String.h"
#include "gui/core/GuiPropertyWriter.h"
#include "script/ScriptValue.h"

DEFINE_CLASS_INFO(cGuiScrollbar, cGuiElement, "cGuiScrollbar")

void cGuiScrollbar::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    cString alignment;
    table.Field("Alignment").ToStringOr(alignment, "");
    orientation = alignment.EqualsNoCase("Vertical") ? kVertical : kHorizontal;
    minValue = table.Field("MinValue").ToFloatOr(0.0f);
    maxValue = table.Field("MaxValue").ToFloatOr(0.0f);
    // A maximum below the minimum is raised to it.
    SetMinValue(minValue);
    if (value > maxValue) SetValue(maxValue);
    Layout();
}

void cGuiScrollbar::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (orientation == kVertical) out.String("Alignment", "Vertical");
    if (minValue != 0.0f) out.Float("MinValue", minValue);
    if (maxValue != 0.0f) out.Float("MaxValue", maxValue);
}

void cGuiScrollbar::Build() {
    SetValue(minValue);
    cGuiElement::Build();
}

void cGuiScrollbar::SetValue(float v) {
    value = v < minValue ? minValue : v > maxValue ? maxValue : v;
    Layout();
}

void cGuiScrollbar::SetMinValue(float v) {
    minValue = v;
    if (v > maxValue) maxValue = v;
    if (v > value) SetValue(v);
    Layout();
}

void cGuiScrollbar::SetMaxValue(float v) {
    maxValue = v;
    if (minValue > v) minValue = v;
    if (value > v) SetValue(v);
    Layout();
}

void cGuiScrollbar::Layout() {
    cGuiElement* back = FindChildByNameEnding("_BackArrow_Icon");
    cGuiElement* forward = FindChildByNameEnding("_ForwArrow_Icon");
    cGuiElement* background = FindChildByNameEnding("_Background_Icon");
    cGuiElement* slider = FindChildByNameEnding("_Slider_Icon");
    const float t = maxValue != minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
    // A bar without a back arrow starts its track at its own edge; the children it has are placed.
    const float backW = back ? back->GetWidth() : 0.0f;
    const float backH = back ? back->GetHeight() : 0.0f;
    if (back) back->SetPosXY(0.0f, 0.0f);
    if (orientation == kHorizontal) {
        if (forward) forward->SetPosXY(size[0] - forward->GetWidth(), 0.0f);
        if (background) background->SetPosXY(backW, 0.0f);
        if (slider) slider->SetPosXY(backW + t * (size[0] - (slider->GetWidth() + 2.0f * backW)), 0.0f);
    } else {
        if (forward) forward->SetPosXY(0.0f, size[1] - forward->GetHeight());
        if (background) background->SetPosXY(0.0f, backH);
        if (slider) slider->SetPosXY(0.0f, backH + t * (size[1] - (slider->GetHeight() + 2.0f * backH)));
    }
}
