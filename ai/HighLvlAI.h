#pragma once
// Minimal: exists only; it lacks the strategic planning of the computer's parties.
//
// The strategic AI of the computer-controlled parties, made on first use (GetHighLvlAI).
#include "core/Singleton.h"

class HighLvlAI : public cSingleton<HighLvlAI> {
public:
    HighLvlAI() = default;
    ~HighLvlAI() override = default;
};

HighLvlAI* GetHighLvlAI();
