#pragma once
// Minimal: only the spawn ban; it lacks the strategic planning of the computer's parties.
//
// The strategic AI of the computer-controlled parties, made on first use (GetHighLvlAI).
#include "core/Singleton.h"

class HighLvlAI : public cSingleton<HighLvlAI> {
public:
    HighLvlAI() = default;
    ~HighLvlAI() override = default;

    // While banned, no reinforcements are called through the support manager.
    void HandleSpawnBan(bool banned) { spawnBanned = banned; }
    bool IsSpawnBanned() const { return spawnBanned; }

private:
    bool spawnBanned = false;
};

HighLvlAI* GetHighLvlAI();
