#pragma once
// Minimal: exists only; it lacks the lists of the AI map that scene loading and the squadrons keep
// in it.
//
// The AI map's list holder, made on first use (GetAiRegistry).
#include "core/Singleton.h"

class cAiRegistry : public cSingleton<cAiRegistry> {
public:
    cAiRegistry() = default;
    ~cAiRegistry() override = default;
};

cAiRegistry* GetAiRegistry();
