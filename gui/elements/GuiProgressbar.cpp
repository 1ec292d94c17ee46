#include "gui/elements/GuiProgressbar.h"

#include "gui/core/GuiPropertyWriter.h"
#include "script/ScriptValue.h"

#include <cmath>

DEFINE_CLASS_INFO(cGuiProgressbar, cGuiIcon, "cGuiProgressbar")

void cGuiProgressbar::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiIcon::ReadProperties(table, depth);
    defaultValue = table.Field("DefaultValue").ToFloatOr(1.0f);
    value = defaultValue;
}

void cGuiProgressbar::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiIcon::WriteProperties(out);
    if (defaultValue != 1.0f) out.Float("DefaultValue", defaultValue);
}

void cGuiProgressbar::Build() {
    cGuiIcon::Build();
}

void cGuiProgressbar::SetValue(float v) {
    if (v == value) return;
    value = v;
    ReapplyState();
    // A NaN from a script's division draws an empty bar rather than a quad of NaN corners.
    ShowState(0, kLeftPart, std::isnan(v) ? 0.0f : v);
}
