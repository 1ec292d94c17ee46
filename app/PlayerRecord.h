#pragma once
// One player of a match: the game object keeps eight of its own (one per slot, filled from the
// scene) and eight for the session's players; each slot points at its active record.
#include <cstdint>

class MOnlinePlayer;
class PartyRecon;

struct PlayerRecord {
    // A used record that is not played by the computer.
    bool IsHuman() const { return used && !computer; }
    bool IsActiveComputer() const { return used && computer && computerOn; }
    // Takes part in the match: a human, or a computer player that is switched on.
    bool IsParticipant() const { return used && (!computer || computerOn); }

    bool used = false;
    bool computer = false;
    bool computerOn = false;
    bool entryFlag = false;
    bool ready = false;
    bool present = true;
    // Remaining units or lives of the player; -3 until a scene starts.
    int16_t count = -3;
    bool done = false;
    bool joined = false;
    bool eliminated = false;
    int32_t slotIndex = 0;
    // The slot whose active record this is; -1 for none.
    int32_t boundSlot = -1;
    int32_t race = 0;
    int32_t party = 0;
    int32_t team = 0;
    // 1 or 3 as the slot types of the game modes go; 3 after a session record's reset.
    int32_t slotKind = 3;
    int32_t sessionValue = 0;
    // The session's object of the player; null for computer slots.
    MOnlinePlayer* onlinePlayer = nullptr;
    int32_t valueC = 0;
    char name[32] = {};
    char secondName[8] = {};
    // The player's online-service id.
    uint32_t playerIdLow = 0;
    uint32_t playerIdHigh = 0;
    bool flagB = false;
    bool flagA = false;
    // Copied from the online player's identity data; zeros without it.
    uint32_t identity[4] = {};
    // What the player's party knows of the world, from the scene's loading to its deletion.
    PartyRecon* recon = nullptr;
};
