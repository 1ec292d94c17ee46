#pragma once
// Minimal: exists only; it lacks the effect descriptions it loads and hands out.
//
// The library of the particle and light effects that scenes and units name, made on first use
// (GetEffectLibrary).
#include "core/Singleton.h"

class cEffectLibrary : public cSingleton<cEffectLibrary> {
public:
    cEffectLibrary() = default;
    ~cEffectLibrary() override = default;
};

cEffectLibrary* GetEffectLibrary();
