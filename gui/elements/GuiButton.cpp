#include "gui/elements/GuiButton.h"

#include "gui/core/GuiPropertyWriter.h"
#include "gui/text/GuiText.h"
#include "script/ScriptValue.h"

void cGuiButton::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    labelName = cString();
    label = nullptr;
    table.Field("Label").ToStringOr(labelName, "");
    if (labelName.Length() == 0) return;
    // Only a text element is coloured; any other child of that name stays as it is.
    label = ClassCast<cGuiText>(FindChild(labelName.CStr()));
    if (label) label->ApplyStateColour(disabled ? 3 : 0);
}

void cGuiButton::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (labelName.Length() > 0) out.String("Label", labelName.CStr());
}
