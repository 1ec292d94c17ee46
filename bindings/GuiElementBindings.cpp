// Script functions that point at parts of the screen: whether a GUI element is shown, its raw
// text, and the units the map always draws direction arrows for.
#include "bindings/BindingFrame.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "screens/Map.h"

#include <string>

namespace {

// The element a dotted path names: the first segment a loaded screen (its name compared without
// case), each following one a direct child of the element before it. Null when any is missing.
cGuiElement* ResolveGuiPath(const char* path) {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || !path) return nullptr;
    const std::string text = std::string(path) + ".";
    size_t dot = text.find('.');
    cGuiElement* element = gui->FindLayer(cString(text.substr(0, dot).c_str()));
    while (element && dot + 1 < text.size()) {
        const size_t next = text.find('.', dot + 1);
        element = element->FindChild(text.substr(dot + 1, next - dot - 1).c_str());
        dot = next;
    }
    return element;
}

} // namespace

SCRIPT_BINDING(IsGUIActive) {
    const cGuiElement* element = ResolveGuiPath(f.Text(0));
    f.PushBool(element && element->IsShown());
    return 1;
}

SCRIPT_BINDING(GetRawText) {
    // An unknown path answers nil rather than reading through no element.
    const cGuiElement* element = ResolveGuiPath(f.Text(0));
    if (!element) {
        f.PushNil();
        return 1;
    }
    const auto* text = dynamic_cast<const cGuiText*>(element);
    f.PushString(text ? text->GetTextKey() : cString());
    return 1;
}

SCRIPT_BINDING(ForceArrows) {
    // No entity: nothing to keep.
    SEntity* unit = f.OptionalEntity(0);
    const bool on = f.Bool(1);
    if (GIMap* map = unit ? GIMap::Get() : nullptr) map->SetForcedArrows(unit, on);
    return 0;
}
