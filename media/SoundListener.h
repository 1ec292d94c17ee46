#pragma once
// A named listening situation ("Cockpit", "Air", "Underwater").
#include "core/RefCounted.h"
#include "core/String.h"

class cSoundListener : public cRefCounted {
public:
    explicit cSoundListener(const cString& name) : name(name) {}
    cString name;
};
