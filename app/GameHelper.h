#pragma once
// Minimal: exists only; it lacks the lookups that the game object and the command buildings make
// through it.
//
// A helper of the game object's code, shared with the command buildings; made on first use
// (GetGameHelper).
#include "core/Singleton.h"

class cGameHelper : public cSingleton<cGameHelper> {
public:
    cGameHelper() = default;
    ~cGameHelper() override = default;
};

cGameHelper* GetGameHelper();
