#pragma once
// The lobby's requests between players, kept for the process: the swap this machine asked for and
// until when it waits, the rows that refused it and until when they may not be asked again, the
// swap another player asks of this machine, and the name of the player the host means to kick.
// Times are game-clock seconds.
#include "core/String.h"

#include <array>
#include <cstdint>

struct sLobbyRequests {
    static constexpr int32_t kRows = 8;

    // The row asked for (-1 none), the name it showed when asked and when the wait ends.
    int32_t swapTarget = -1;
    cString swapTargetName;
    float swapExpiry = 0.0f;
    // Per row: the time before which it may not be asked again.
    std::array<float, kRows> refusalBlock{};
    // The open request of another player (-1 none).
    int32_t incomingPlayer = -1;
    int32_t incomingRow = -1;
    cString kickTarget;

    void ForgetSwap() {
        swapTarget = -1;
        swapTargetName = cString();
    }
};
