#pragma once
// A helper of the game object's code, made with the game's other process-wide objects when the game
// starts (GetGameHelper). It carries no state of its own: the command buildings keep their levels
// and level-up timers themselves (units/buildings/CommandBuilding.h), where the level messages and
// the scripts' level calls reach them, and nothing below the game may name this class.
#include "core/Singleton.h"

class cGameHelper : public cSingleton<cGameHelper> {
public:
    cGameHelper() = default;
    ~cGameHelper() override = default;
};

cGameHelper* GetGameHelper();
