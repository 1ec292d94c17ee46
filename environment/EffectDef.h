#pragma once
// Minimal: the effect id and name; lacks the elements an entry lists and the distance filter.
//
// The definition of one effect of the script table "Effects": shared by reference counting among
// the classes and effects that use it. The effect library indexes it without a reference, and a
// definition leaves that index when its last reference goes.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>

class cScriptValue;

class cEffectDef : public cRefCounted {
public:
    cEffectDef() = default;
    // Leaves the library's index.
    ~cEffectDef() override;

    // Reads the entry's elements.
    virtual void Load(const cScriptValue& entry) {}

    int32_t Id() const { return id; }
    const cString& Name() const { return name; }
    void SetId(int32_t value) { id = value; }
    void SetName(const cString& text) { name = text; }

private:
    int32_t id = 0;
    cString name;
};
