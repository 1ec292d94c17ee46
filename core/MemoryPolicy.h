#pragma once
// The engine's memory policy: whether periodic passes should force a full collection of the
// script memory. In this system the answer is always no.
#include "core/Singleton.h"

class cMemoryPolicy : public cSingleton<cMemoryPolicy> {
public:
    bool WantsFullScriptCollection() const { return false; }
};

cMemoryPolicy* GetMemoryPolicy();
