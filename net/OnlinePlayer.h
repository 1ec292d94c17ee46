#pragma once
// Minimal: the identity data that the game object copies into a player record; it lacks the
// player's connection, voice and state in the session.
//
// The session's object of one human player of a match.
#include <cstdint>

class MOnlinePlayer {
public:
    MOnlinePlayer() = default;
    virtual ~MOnlinePlayer() = default;

    // The player's identity (two 64-bit values as four words), when the session has it.
    bool hasIdentity = false;
    uint32_t identity[4] = {};
};
