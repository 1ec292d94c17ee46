#pragma once
// The online service's identity of one human player of a match, which the game object copies
// into the player's record when it adds him (GGame::AddSessionPlayer). The player's connection,
// voice and state in the session are the record's own (PlayerRecord: peer, voice flag and state,
// session step), not this object's.
#include <cstdint>

class MOnlinePlayer {
public:
    MOnlinePlayer() = default;
    virtual ~MOnlinePlayer() = default;

    // The player's identity (two 64-bit values as four words), when the session has it.
    bool hasIdentity = false;
    uint32_t identity[4] = {};
};
