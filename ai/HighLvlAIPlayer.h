#pragma once
// The strategic brain of one player slot the AI plays: it owns the coordinators of the game mode
// (Duel, Escort, Siege or Competitive alone; else Defend, Attack, Sell and Capture) and runs them
// every 3 to 5 seconds of game time, or at once when a coordinator asks. The per-slot players,
// their next step times and the running slot are process-wide.
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

class AiCoordinator;
class SEntity;

class HighLvlAIPlayer {
public:
    static constexpr int32_t kSlots = 8;

    explicit HighLvlAIPlayer(int32_t playerIndex);
    ~HighLvlAIPlayer();
    HighLvlAIPlayer(const HighLvlAIPlayer&) = delete;
    HighLvlAIPlayer& operator=(const HighLvlAIPlayer&) = delete;

    // Takes every coordinator's update request (all four in their order in the mixed modes).
    bool WantsUpdate();
    // Places the groups without a coordinator, runs the coordinators, then considers a power-up.
    void Update();
    void DeleteCoordinators();
    // The power-up the slot may use now on its best target; nothing yet when none is worth it.
    void UsePowerups();

    // --- The slots ---
    // Every slot disabled with both ratios 0.5, its next step in 3 to 5 s and no player.
    static void ResetSlots();
    static void DeleteAll();
    // The due slots' steps: a player is made for an enabled AI slot, deleted for another.
    static void UpdateAll();
    static HighLvlAIPlayer* Player(int32_t slot);
    static int32_t FindFirstCaptureSlot();
    // Brings the slot's next step forward to at most now + delay.
    static void ScheduleUpdate(int32_t playerIndex, float delay);
    // Units the support manager spawned for a "[...]" request: one group for the slot's
    // coordinator of the text ("[capture]<id>", "[defend]<id>", "[duel]" ...).
    static void AdoptSpawnedUnits(const cString& callbackText, const std::vector<SEntity*>& units);
    static float NextUpdateTime(int32_t slot);

    // The slot whose step runs; -1 outside.
    static inline int32_t currentPlayerIndex = -1;

    AiCoordinator* defend = nullptr;
    AiCoordinator* attack = nullptr;
    AiCoordinator* sell = nullptr;
    AiCoordinator* capture = nullptr;
    AiCoordinator* duel = nullptr;
    AiCoordinator* escort = nullptr;
    AiCoordinator* siege = nullptr;
    AiCoordinator* competitive = nullptr;
    int32_t playerIndex = 0;
    int32_t party = 0;

private:
    // The single coordinator of modes 4 to 7; null in the mixed modes.
    AiCoordinator* SingleModeCoordinator() const;
};
