#pragma once
// The abstract kinds of the entity messages. Every message about one network entity begins with
// the entity header (type, the entity's 12-bit net id, the relay flag that asks the host to pass
// it on); commands add the player-command flag, failures the failure level.
#include "net/messages/MultiMsg.h"

#include <algorithm>
#include <cmath>

class MNetEntMsg : public MMultiMsg {
public:
    explicit MNetEntMsg(uint8_t type) : MMultiMsg(type) {}
    bool IsKindOf(int32_t kind) const override { return kind == MT_NETENT; }

    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(entityId, 12);
        s.Bool(relay);
    }

    uint16_t entityId = 0;
    bool relay = false;
};

// Periodic state of an entity; a later one replaces it (channel 0).
class MNetSyncMsg : public MNetEntMsg {
public:
    explicit MNetSyncMsg(uint8_t type) : MNetEntMsg(type) { channel = 0; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SYNC)
};

// A command or event for an entity (channel 1).
class MNetCmdMsg : public MNetEntMsg {
public:
    explicit MNetCmdMsg(uint8_t type) : MNetEntMsg(type) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_CMD)

    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Bool(playerCommand);
    }

    // Posted while the player's command handler processed the player's input.
    bool playerCommand = false;
};

// Continuous control input of the player who steers the entity (channel 0).
class MNetControlMsg : public MNetEntMsg {
public:
    explicit MNetControlMsg(uint8_t type) : MNetEntMsg(type) { channel = 0; }
    MULTIMSG_KINDS(MNetEntMsg, MT_CONTROL)
};

// Orders of a game unit.
class MGameUnitMsg : public MNetCmdMsg {
public:
    explicit MGameUnitMsg(uint8_t type) : MNetCmdMsg(type) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_GAMEUNITMSG)
};

// A damage or failure state with its level: on the wire a presence bit (a level above 0.1) and
// the level in quarter steps, 0 to 63.75; an absent level reads as -1.
class MFailureMsg : public MNetCmdMsg {
public:
    static constexpr float kDefaultLevel = 256.0f;
    static constexpr float kNoLevel = -1.0f;

    explicit MFailureMsg(uint8_t type, float level = kDefaultLevel) : MNetCmdMsg(type), level(level) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_FAILURE)

    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        bool present = level > 0.1f;
        s.Bool(present);
        uint32_t quarters = 0;
        if (!S::kReading && present)
            quarters = static_cast<uint32_t>(std::clamp(std::trunc(level * 4.0f), 0.0f, 255.0f));
        if (present) s.UInt(quarters, 8);
        if constexpr (S::kReading) level = present ? static_cast<float>(quarters) * 0.25f : kNoLevel;
    }

    float level;
};
