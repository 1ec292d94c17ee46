#pragma once
// Minimal: only the lock; it lacks the effect classes and the effect creation it manages.
//
// The manager of the game's effects, made on first use (GetEffectManager). Its recursive lock is
// held while a new effect joins the effect registry.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"

class cEffectManager : public cSingleton<cEffectManager> {
public:
    cEffectManager() = default;
    ~cEffectManager() override = default;

    cRecursiveLock& Lock() { return lock; }

private:
    cRecursiveLock lock;
};

cEffectManager* GetEffectManager();
