#include "gui/elements/GuiClipBox.h"

#include "gui/core/GuiPropertyWriter.h"
#include "script/ScriptValue.h"

DEFINE_CLASS_INFO(cGuiClipBox, cGuiElement, "cGuiClipBox")

void cGuiClipBox::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    borderWidth[0] = borderWidth[1] = 0.1f;
    const cScriptValue value = table.Field("BorderWidth");
    if (value.IsTable()) {
        borderWidth[0] = value.Index(1).ToFloat();
        borderWidth[1] = value.Index(2).ToFloat();
    }
    cGuiClipBox::OnLayoutRefreshed();
}

void cGuiClipBox::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (borderWidth[0] != 0.1f || borderWidth[1] != 0.1f) out.Vector("BorderWidth", borderWidth, 2);
}

void cGuiClipBox::OnLayoutRefreshed() {
    const cVector3 at = GetAbsolutePosition();
    const float left = at.x - size[0] * pivot[0];
    const float top = at.y - size[1] * pivot[1];
    clipCenter[0] = (left + (left + size[0])) * 0.5f;
    clipCenter[1] = (top + (top + size[1])) * 0.5f;
    halfSize[0] = size[0] * 0.5f;
    halfSize[1] = size[1] * 0.5f;
    border[0] = borderWidth[0];
    border[1] = borderWidth[1];
    // The elements inside took their clip constants as they were read or laid out, before the
    // box knew its rectangle: without this they clip against an empty one and show nothing.
    for (cGuiElement* child : Children())
        child->UpdateClip();
}
