#pragma once
// Hears the live particles one by one when the particle manager lists them (the developers' tally
// in the debug log): the particle's type name and its life percent, which is not capped, so a
// particle kept past its lifetime (a tracer waiting for its ribbon) shows above 100.
#include "core/String.h"

class cParticleListener {
public:
    virtual ~cParticleListener() = default;
    virtual void OnParticle(const cString& typeName, float lifePercent) = 0;
};
