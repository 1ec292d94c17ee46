#pragma once
// Minimal: the fields that the game object's slot operations read and write; the session's and the
// lobby's own fields (the online player, its identity and its states) come with the session.
//
// One player of a match: the game object keeps eight of its own (one per slot, filled from the
// scene) and eight for the session's players; each slot points at its active record.
#include <cstdint>

struct PlayerRecord {
    // A used record that is not played by the computer.
    bool IsHuman() const { return used && !computer; }
    bool IsActiveComputer() const { return used && computer && computerOn; }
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
    int32_t valueC = 0;
    char name[32] = {};
    char secondName[8] = {};
};
