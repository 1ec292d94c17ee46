#pragma once
// Roles and ownership of units, selection, death and destruction, activation, handing units over,
// GUI names, the players' camera reports, the player's orders to a unit and the game-unit order
// messages, recon levels (types 75 to 97).
#include "core/String.h"
#include "net/messages/NetEntMsg.h"
#include "net/messages/OrderTargetFields.h"

#include <algorithm>
#include <array>
#include <numbers>

class MRoleOwnerMsg : public MNetCmdMsg {
public:
    MRoleOwnerMsg() : MNetCmdMsg(MT_ROLEOWNER) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_ROLEOWNER)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(entityWide);
        s.UInt(playerIndex, 6);
        if (entityWide) return;
        s.UInt(roleMask, 9);
        s.UInt(take, 1);
        s.Bool(last);
    }
    bool entityWide = false;
    uint32_t playerIndex = 0;
    uint32_t roleMask = 0;
    uint32_t take = 0;
    bool last = false;
};

class MRoleAvailableMsg : public MNetCmdMsg {
public:
    MRoleAvailableMsg() : MNetCmdMsg(MT_ROLEAVAILABLE) {}
    // The script's role value and second value.
    MRoleAvailableMsg(int32_t roleMask, int32_t playerIndex)
        : MNetCmdMsg(MT_ROLEAVAILABLE), roleMask(static_cast<uint32_t>(roleMask)),
          playerIndex(static_cast<uint32_t>(playerIndex)) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_ROLEAVAILABLE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(roleMask, 9);
        s.UInt(playerIndex, 6);
    }
    uint32_t roleMask = 0;
    uint32_t playerIndex = 0;
};

class MMultiSelectUnitMsg : public MMultiMsg {
public:
    MMultiSelectUnitMsg() : MMultiMsg(MT_MULTISELECTUNIT) { channel = 1; }
    MULTIMSG_KINDS_OWN(MT_MULTISELECTUNIT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(position, 32);
        s.UInt(unitId, 12);
    }
    uint32_t position = 0;
    // 0 for none.
    uint16_t unitId = 0;
};

class MDeadMeatMsg : public MNetCmdMsg {
public:
    MDeadMeatMsg() : MNetCmdMsg(MT_DEADMEAT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_DEADMEAT)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(flag);
        s.UInt(deathReason, 4);
    }
    bool flag = false;
    uint32_t deathReason = 0;
};

class MDestroyMsg : public MNetCmdMsg {
public:
    MDestroyMsg() : MNetCmdMsg(MT_DESTROY) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_DESTROY)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(deathReason, 4);
    }
    uint32_t deathReason = 0;
};

class MUnitExitedMsg : public MNetCmdMsg {
public:
    MUnitExitedMsg() : MNetCmdMsg(MT_UNITEXITED) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_UNITEXITED)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Int(value, 4);
    }
    int32_t value = 0;
};

class MUnitSoldMsg : public MNetCmdMsg {
public:
    MUnitSoldMsg() : MNetCmdMsg(MT_UNITSOLD) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_UNITSOLD)
};

class MActivateMsg : public MNetCmdMsg {
public:
    MActivateMsg() : MNetCmdMsg(MT_ACTIVATE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_ACTIVATE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(active);
    }
    bool active = false;
};

class MGiveUnitMsg : public MNetCmdMsg {
public:
    MGiveUnitMsg() : MNetCmdMsg(MT_GIVEUNIT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_GIVEUNIT)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(position, 5);
    }
    // The position that receives the unit.
    uint32_t position = 0;
};

class MSetGuiNameMsg : public MNetCmdMsg {
public:
    MSetGuiNameMsg() : MNetCmdMsg(MT_SETGUINAME) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SETGUINAME)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Text(guiName);
        s.Bool(value);
    }
    cString guiName;
    bool value = false;
};

// A client's camera, reported to the host every frame it has an active camera.
class MCameraMsg : public MMultiMsg {
public:
    static constexpr float kHeightOffset = 2000.0f;
    static constexpr float kHeightRange = 8000.0f;
    static constexpr float kMaxFieldOfView = 1.5f;

    MCameraMsg() : MMultiMsg(MT_CAMERA) { channel = 0; }
    MULTIMSG_KINDS_OWN(MT_CAMERA)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.QFloat(position.x, 16, 24000.0f, true);
        // Heights from -2000 to 6000 travel.
        float height = std::clamp(position.y + kHeightOffset, 0.0f, kHeightRange);
        s.QFloat(height, 16, kHeightRange, false);
        if constexpr (S::kReading) position.y = height - kHeightOffset;
        s.QFloat(position.z, 16, 24000.0f, true);
        for (float& value : view)
            s.QFloat(value, 10, std::numbers::pi_v<float>, true);
        float limited = std::min(fieldOfView, kMaxFieldOfView);
        s.QFloat(limited, 8, std::numbers::pi_v<float> / 2.0f, false);
        if constexpr (S::kReading) fieldOfView = limited;
        s.Bool(viewFlag);
    }
    cVector3 position;
    std::array<float, 3> view{};
    float fieldOfView = 0.0f;
    bool viewFlag = false;
};

class MDamagedGfxLevelMsg : public MNetCmdMsg {
public:
    MDamagedGfxLevelMsg() : MNetCmdMsg(MT_DAMAGEDGFXLEVEL) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_DAMAGEDGFXLEVEL)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(level, 2);
    }
    uint32_t level = 0;
};

class MResumeAIControlMsg : public MNetCmdMsg {
public:
    MResumeAIControlMsg() : MNetCmdMsg(MT_RESUME_AI_CONTROL) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_RESUME_AI_CONTROL)
};

// The order target of a command: an optional entity (13 bits) and an optional point, each behind
// its flag; a reader keeps the constructed values of the parts that do not travel. Positions are
// sent as floats (pointBits 32) or quantised over +-22000.
template <class S> void TransferOrderTarget(S& s, OrderTargetFields& target, int32_t pointBits) {
    s.Bool(target.hasEntity);
    if (target.hasEntity) {
        s.UInt(target.entityId, 13);
        if constexpr (S::kReading) target.entity = nullptr;
    }
    s.Bool(target.hasPoint);
    if (!target.hasPoint) return;
    for (float* value : {&target.point.x, &target.point.y, &target.point.z}) {
        if (pointBits >= 32)
            s.Float(*value);
        else
            s.QFloat(*value, pointBits, 22000.0f, true);
    }
}

// The optional value of an order, sent when it is at least 1.
template <class S> void TransferOrderValue(S& s, float& value) {
    bool present = value >= 1.0f;
    s.Bool(present);
    if (present) s.Float(value);
}

class MCommandMsg : public MNetCmdMsg {
public:
    MCommandMsg() : MNetCmdMsg(MT_COMMAND) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_COMMAND)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(orderId, 8);
        s.Bool(argument);
        TransferOrderTarget(s, target, 32);
        TransferOrderValue(s, value);
    }
    // The order prototype.
    uint32_t orderId = 0;
    bool argument = false;
    // An entity and an offset.
    OrderTargetFields target;
    float value = 0.0f;
};

class MGameUnitAttrMsg : public MGameUnitMsg {
public:
    MGameUnitAttrMsg() : MGameUnitMsg(MT_GAMEUNIT_ATTR) {}
    MULTIMSG_KINDS(MGameUnitMsg, MT_GAMEUNIT_ATTR)
    MULTIMSG_IO {
        MGameUnitMsg::Transfer(s);
        s.UInt(attribute, 4);
        s.UInt(value, attribute == 2 ? 9 : 1);
    }
    uint32_t attribute = 0;
    uint32_t value = 0;
};

class MGameUnitMoveOnPathMsg : public MGameUnitMsg {
public:
    MGameUnitMoveOnPathMsg() : MGameUnitMsg(MT_GAMEUNIT_MOVEONPATH) {}
    // The script's path target and its two values.
    MGameUnitMoveOnPathMsg(uint16_t pathId, int32_t followMode, int32_t startMode)
        : MGameUnitMsg(MT_GAMEUNIT_MOVEONPATH), pathId(pathId), followMode(static_cast<uint32_t>(followMode)),
          startMode(static_cast<uint32_t>(startMode)) {}
    MULTIMSG_KINDS(MGameUnitMsg, MT_GAMEUNIT_MOVEONPATH)
    MULTIMSG_IO {
        MGameUnitMsg::Transfer(s);
        s.UInt(pathId, 16);
        s.UInt(followMode, 2);
        s.UInt(startMode, 4);
    }
    uint16_t pathId = 0;
    uint32_t followMode = 1;
    uint32_t startMode = 5;
};

class MGameUnitSetCmdMsg : public MGameUnitMsg {
public:
    MGameUnitSetCmdMsg() : MGameUnitMsg(MT_GAMEUNIT_SETCMD) {}
    MULTIMSG_KINDS(MGameUnitMsg, MT_GAMEUNIT_SETCMD)
    MULTIMSG_IO {
        MGameUnitMsg::Transfer(s);
        s.Bool(flag);
        s.UInt(orderId, 8);
        TransferOrderTarget(s, target, 24);
        TransferOrderValue(s, value);
    }
    bool flag = false;
    uint32_t orderId = 0;
    OrderTargetFields target;
    float value = 0.0f;
};

class MGameUnitClearCmdMsg : public MGameUnitMsg {
public:
    MGameUnitClearCmdMsg() : MGameUnitMsg(MT_GAMEUNIT_CLEARCMD) {}
    MULTIMSG_KINDS(MGameUnitMsg, MT_GAMEUNIT_CLEARCMD)
    MULTIMSG_IO {
        MGameUnitMsg::Transfer(s);
        s.Bool(flag);
        s.Int(value, 5);
    }
    bool flag = false;
    int32_t value = 0;
};

class MGameUnitSetFireTargetMsg : public MGameUnitMsg {
public:
    MGameUnitSetFireTargetMsg() : MGameUnitMsg(MT_GAMEUNIT_SETFIRETARGET) {}
    MULTIMSG_KINDS(MGameUnitMsg, MT_GAMEUNIT_SETFIRETARGET)
    MULTIMSG_IO {
        MGameUnitMsg::Transfer(s);
        bool present = targetId != 0;
        s.Bool(present);
        if (present) {
            s.Bool(shortForm);
            s.UInt(targetId, shortForm ? 12 : 13);
        } else if constexpr (S::kReading) {
            targetId = 0;
            shortForm = false;
        }
        s.Bool(flag);
    }
    uint16_t targetId = 0;
    // The id fits 12 bits.
    bool shortForm = false;
    bool flag = false;
};

class MGameUnitAddUserPathPointMsg : public MGameUnitMsg {
public:
    MGameUnitAddUserPathPointMsg() : MGameUnitMsg(MT_GAMEUNIT_ADDUSERPATHPOINT) {}
    MULTIMSG_KINDS(MGameUnitMsg, MT_GAMEUNIT_ADDUSERPATHPOINT)
    MULTIMSG_IO {
        MGameUnitMsg::Transfer(s);
        s.Bool(hasPoint);
        if (!hasPoint) return;
        s.Float(point.x);
        s.Float(point.y);
        s.Float(point.z);
    }
    bool hasPoint = false;
    cVector3 point;
};

class MGameUnitSetCurPathIndexMsg : public MGameUnitMsg {
public:
    MGameUnitSetCurPathIndexMsg() : MGameUnitMsg(MT_GAMEUNIT_SETCURPATHINDEX) {}
    MULTIMSG_KINDS(MGameUnitMsg, MT_GAMEUNIT_SETCURPATHINDEX)
    MULTIMSG_IO {
        MGameUnitMsg::Transfer(s);
        s.UInt(pathIndex, 8);
    }
    uint32_t pathIndex = 0;
};

class MReconLevelMsg : public MNetCmdMsg {
public:
    MReconLevelMsg() : MNetCmdMsg(MT_RECONLEVEL) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_RECONLEVEL)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(level, 3);
        s.UInt(party, 3);
    }
    uint32_t level = 0;
    uint32_t party = 0;
};
