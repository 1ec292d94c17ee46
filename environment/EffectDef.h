#pragma once
// The definition of one effect of the script table "Effects": shared by reference counting among
// the classes and effects that use it. The effect library indexes it without a reference, and a
// definition leaves that index when its last reference goes.
#include "core/RefCounted.h"
#include "core/String.h"
#include "environment/EffectElement.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cScriptValue;
struct cVector3;

class cEffectDef : public cRefCounted {
public:
    cEffectDef() = default;
    // Leaves the library's index.
    ~cEffectDef() override;

    // Reads the entry's elements in the table's order: every pair but "Name", "Type" and
    // "Comment" is an element table; one with "Platform" false, or of a type not made here, is
    // left out without a message. A string key becomes the element's name.
    virtual void Load(const cScriptValue& entry);

    int32_t Id() const { return id; }
    const cString& Name() const { return name; }
    void SetId(int32_t value) { id = value; }
    void SetName(const cString& text) { name = text; }

    int32_t ElementCount() const { return static_cast<int32_t>(elements.size()); }
    cEffectElement* Element(int32_t index) const { return elements[static_cast<size_t>(index)].Get(); }
    // The first element of that name (same length, then without case) and its index; null and
    // -1 when none has it.
    cEffectElement* FindElement(const cString& elementName, int32_t& index) const;
    // Appends an element (the list takes a reference).
    void AddElement(cEffectElement* element);
    // Whether an effect at the point is worth making for the camera (null: the origin). Marks each
    // autostart element active when the camera lies strictly inside its NoFilterDist or the
    // element's own filter passes; an element without autostart keeps its mark and lets every
    // effect pass. False when no autostart element is active and every element has autostart,
    // so also for a definition without elements.
    bool IsActiveFor(const cVector3& point, c3dNode* camera) const;

private:
    std::vector<cRefPtr<cEffectElement>> elements;
    int32_t id = 0;
    cString name;
};
