#pragma once
// Game modes and session tests that the parts of the game lobby share.
#include "online/SessionManager.h"

#include <cstdint>

namespace lobby_helpers {

// Modes 0 to this are island capture of the four sizes.
constexpr int32_t kLastIslandCapture = 3;
constexpr int32_t kModeCompetitive = 7;

// The input-layer requester of the chat's line input.
constexpr int32_t kChatRequester = 30;

// A ranked game over the online service.
inline bool IsRankedOnline() {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsLiveMode() && manager->ranked;
}

} // namespace lobby_helpers
