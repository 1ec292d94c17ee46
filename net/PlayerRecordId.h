#pragma once
// A player's 64-bit id from the two halves its record keeps.
#include "net/PlayerRecord.h"

#include <cstdint>

namespace net_player {

inline uint64_t IdOf(const PlayerRecord& record) {
    return (static_cast<uint64_t>(record.playerIdHigh) << 32) | record.playerIdLow;
}

} // namespace net_player
