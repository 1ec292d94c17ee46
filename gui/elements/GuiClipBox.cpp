#include "gui/elements/GuiClipBox.h"

#include "gui/core/GuiPropertyWriter.h"
#include "script/ScriptValue.h"

DEFINE_CLASS_INFO(cGuiClipBox, cGuiElement, "cGuiClipBox")

void cGuiClipBox::ReadProperties(const cScriptValue& table, int32_t depth) {
    // The rectangle is worked out before the children are read: each child builds its materials
    // as it is read and takes the clip constants then, so a rectangle computed after them would
    // reach them as (0, 0) with no size and cut them away whole.
    ReadBaseKeys(table);
    borderWidth[0] = borderWidth[1] = 0.1f;
    const cScriptValue value = table.Field("BorderWidth");
    if (value.IsTable()) {
        borderWidth[0] = value.Index(1).ToFloat();
        borderWidth[1] = value.Index(2).ToFloat();
    }
    cGuiClipBox::OnLayoutRefreshed();
    ReadChildren(table, depth);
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
    // The elements below hold copies of the constants their materials read: hand them the new
    // rectangle (a box further down keeps its own).
    for (cGuiElement* child : children)
        child->UpdateClip();
}
