#include "environment/EffectDef.h"

#include "environment/EffectLibrary.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"

cEffectDef::~cEffectDef() {
    if (cEffectLibrary* library = cEffectLibrary::Instance()) library->Remove(this);
}

void cEffectDef::Load(const cScriptValue& entry) {
    cScriptValue key, value;
    for (bool more = entry.First(key, value); more; more = entry.Next(key, value)) {
        if (key.IsString()) {
            const cString text(key.ToString());
            if (text.EqualsNoCase("Name") || text.EqualsNoCase("Type") || text.EqualsNoCase("Comment")) continue;
        }
        if (!value.IsTable()) continue;
        if (!value.Field("Platform").ToBoolOr(true)) continue;
        cString type;
        value.Field("Type").ToStringOr(type, "");
        cRefPtr<cEffectElement> element;
        element.Attach(cEffectElement::Create(type));
        if (!element) continue;
        element->Load(value);
        if (key.IsString()) element->name = cString(key.ToString());
        elements.push_back(element);
    }
}

cEffectElement* cEffectDef::FindElement(const cString& elementName, int32_t& index) const {
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i]->name.Length() == elementName.Length() && elements[i]->name.EqualsNoCaseStr(elementName)) {
            index = static_cast<int32_t>(i);
            return elements[i].Get();
        }
    index = -1;
    return nullptr;
}

void cEffectDef::AddElement(cEffectElement* element) {
    if (element) elements.emplace_back(element);
}

bool cEffectDef::IsActiveFor(const cVector3& point, c3dNode* camera) const {
    const cVector3 eye = camera ? camera->WorldMatrix().Translation() : cVector3{};
    const float dx = point.x - eye.x, dy = point.y - eye.y, dz = point.z - eye.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    bool any = false;
    for (const cRefPtr<cEffectElement>& element : elements) {
        if (!element->autostart) {
            any = true;
            continue;
        }
        element->active = element->noFilterDist * element->noFilterDist > d2 || element->PassesOwnFilter(point, camera);
        any = any || element->active;
    }
    return any;
}
