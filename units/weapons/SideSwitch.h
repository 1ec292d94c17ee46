#pragma once
// The developer side switch: a tester's key that moves the local player between sides 0 and 1, so
// that he sees and commands the other side's units without restarting the mission.
#include <cstdint>

// The input action that switches sides while the game plays.
constexpr int32_t kSwitchSideAction = 13;

// The local player's side becomes 1 when it was 0 and 0 otherwise; his recon record becomes the new
// side's and is refreshed, and every live unit of the world hears of the change through its
// side-change handler. Answers the new side, or -1 without a game or a local player.
int32_t DeveloperSwitchSide();
