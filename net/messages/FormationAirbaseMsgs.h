#pragma once
// Joining and leaving formations and the formation layout, the player's gun control of a vehicle,
// launches from shipyards and carriers, party and race changes, and the air-base plane slots
// (types 118 to 137 but the failures 125 and 126). Class ids are saved vehicle-class ids, 0 for
// none.
#include "core/math/Vector3.h"
#include "net/NetObjects.h"
#include "net/messages/NetEntMsg.h"

#include <algorithm>
#include <numbers>
#include <vector>

// An id behind a presence bit (set when the id is not 0); an absent id reads as 0.
template <class S> void TransferOptionalId(S& s, uint16_t& id) {
    bool present = id != 0;
    s.Bool(present);
    if (present)
        s.UInt(id, 12);
    else if constexpr (S::kReading)
        id = 0;
}

class MFormationJoinMsg : public MNetCmdMsg {
public:
    MFormationJoinMsg() : MNetCmdMsg(MT_FORMATION_JOIN) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_FORMATION_JOIN)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(followId, 12);
    }
    // The unit to follow.
    uint16_t followId = 0;
};

class MFormationLeaveMsg : public MNetCmdMsg {
public:
    MFormationLeaveMsg() : MNetCmdMsg(MT_FORMATION_LEAVE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_FORMATION_LEAVE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(memberId, 12);
    }
    // The member to drop, 0 for the unit itself.
    uint16_t memberId = 0;
};

// The formation's kind and its two arrays of four values per slot.
class MFormationSetMsg : public MNetCmdMsg {
public:
    static constexpr int32_t kMaxSlots = 255;

    MFormationSetMsg() : MNetCmdMsg(MT_FORMATION_SET) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_FORMATION_SET)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(kind, 3);
        int32_t slots = static_cast<int32_t>(std::min(first.size(), second.size()) / 4);
        slots = std::min(slots, kMaxSlots);
        if (!s.Count(slots, 8, kMaxSlots, 8 * 32)) return;
        if constexpr (S::kReading) {
            first.assign(static_cast<size_t>(slots) * 4, 0.0f);
            second.assign(static_cast<size_t>(slots) * 4, 0.0f);
        }
        for (int32_t i = 0; i < slots * 4; ++i)
            s.Float(first[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < slots * 4; ++i)
            s.Float(second[static_cast<size_t>(i)]);
    }
    uint32_t kind = 0;
    std::vector<float> first;
    std::vector<float> second;
};

class MVehicleGunControlMsg : public MNetControlMsg {
public:
    MVehicleGunControlMsg() : MNetControlMsg(MT_VEHICLE_GUN_CONTROL) {}
    MULTIMSG_KINDS(MNetControlMsg, MT_VEHICLE_GUN_CONTROL)
    MULTIMSG_IO {
        MNetControlMsg::Transfer(s);
        s.UInt(weaponGroup, 3);
        s.Float(aimPoint.x);
        s.Float(aimPoint.y);
        s.Float(aimPoint.z);
        s.QFloat(firstAngle, 18, 2.0f * std::numbers::pi_v<float>, true);
        s.QFloat(secondAngle, 18, 2.0f * std::numbers::pi_v<float>, true);
        s.Bool(fireHeld);
        s.Bool(firePressed);
        TransferOptionalId(s, targetId);
    }
    uint32_t weaponGroup = 0;
    cVector3 aimPoint;
    float firstAngle = 0.0f;
    float secondAngle = 0.0f;
    // The two states of the player's fire input.
    bool fireHeld = false;
    bool firePressed = false;
    uint16_t targetId = 0;
};

class MVehicleShipyardLaunchMsg : public MNetCmdMsg {
public:
    MVehicleShipyardLaunchMsg() : MNetCmdMsg(MT_VEHICLE_SHIPYARD_LAUNCH) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_VEHICLE_SHIPYARD_LAUNCH)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(flag);
    }
    bool flag = false;
};

class MVehicleUnitLaunchMsg : public MNetCmdMsg {
public:
    MVehicleUnitLaunchMsg() : MNetCmdMsg(MT_VEHICLE_UNIT_LAUNCH) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_VEHICLE_UNIT_LAUNCH)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Float(value);
    }
    float value = 0.0f;
};

class MVehicleAddLaunchedMsg : public MNetCmdMsg {
public:
    MVehicleAddLaunchedMsg() : MNetCmdMsg(MT_VEHICLE_ADD_LAUNCHED) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_VEHICLE_ADD_LAUNCHED)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(launchedId, 12);
    }
    uint16_t launchedId = 0;
};

class MVehicleSetPartyMsg : public MNetEntMsg {
public:
    explicit MVehicleSetPartyMsg(int32_t party = 0) : MNetEntMsg(MT_VEHICLE_SET_PARTY), party(party) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_VEHICLE_SET_PARTY)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(party, 3);
    }
    int32_t party;
};

class MVehicleSetRaceMsg : public MNetEntMsg {
public:
    explicit MVehicleSetRaceMsg(int32_t race = 0) : MNetEntMsg(MT_VEHICLE_SET_RACE), race(race) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_VEHICLE_SET_RACE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(race, 4);
    }
    int32_t race;
};

class MAirbaseSetSlotMsg : public MNetCmdMsg {
public:
    MAirbaseSetSlotMsg() : MNetCmdMsg(MT_AIRBASE_SETSLOT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_SETSLOT)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(slotIndex, 6);
        s.UInt(classId, 10);
        s.UInt(planeCount, 6);
        s.UInt(word, 4);
    }
    uint32_t slotIndex = 0;
    // The class of the slot's planes.
    uint32_t classId = 0;
    uint32_t planeCount = 0;
    uint32_t word = 0;
};

class MAirbaseChangeSlotStatusMsg : public MNetCmdMsg {
public:
    MAirbaseChangeSlotStatusMsg() : MNetCmdMsg(MT_AIRBASE_CHANGESLOTSTATUS) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_CHANGESLOTSTATUS)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(slotIndex, 6);
        s.UInt(status, 3);
        TransferOptionalId(s, squadronId);
        s.UInt(value, 4);
    }
    uint32_t slotIndex = 0;
    uint32_t status = 0;
    uint16_t squadronId = 0;
    uint32_t value = 0;
};

class MAirbaseLaunchSlotMsg : public MNetCmdMsg {
public:
    MAirbaseLaunchSlotMsg() : MNetCmdMsg(MT_AIRBASE_LAUNCHSLOT) {}
    // The script's slot index (its slot number minus 1) and whether the launch is the player's.
    MAirbaseLaunchSlotMsg(int32_t slotIndex, bool forPlayer)
        : MNetCmdMsg(MT_AIRBASE_LAUNCHSLOT), slotIndex(slotIndex), forPlayer(forPlayer) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_LAUNCHSLOT)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(slotIndex, 6);
        s.Bool(forPlayer);
    }
    int32_t slotIndex = 0;
    bool forPlayer = false;
};

// A slot's whole state; it waits until the squadron it names exists.
class MAirbaseSlotStatusSyncMsg : public MNetCmdMsg {
public:
    MAirbaseSlotStatusSyncMsg() : MNetCmdMsg(MT_AIRBASE_SLOTSTATUSSYNC) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_SLOTSTATUSSYNC)
    bool CanProcess() const override { return squadronId == 0 || FindNetObject(squadronId) != nullptr; }
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(slotIndex, 6);
        s.UInt(status, 4);
        s.UInt(classId, 10);
        s.UInt(planeCount, 6);
        s.UInt(word, 4);
        TransferOptionalId(s, squadronId);
    }
    uint32_t slotIndex = 0;
    uint32_t status = 0;
    uint32_t classId = 0;
    uint32_t planeCount = 0;
    uint32_t word = 0;
    uint16_t squadronId = 0;
};

class MAirbaseStockItemMsg : public MNetCmdMsg {
public:
    MAirbaseStockItemMsg() : MNetCmdMsg(MT_AIRBASE_STOCKITEM) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_STOCKITEM)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(classId, 10);
        s.UInt(amount, 8);
    }
    uint32_t classId = 0;
    uint32_t amount = 0;
};

// A ready plane appears; it waits until the plane exists.
class MAirbaseAppearReadyPlaneMsg : public MNetCmdMsg {
public:
    MAirbaseAppearReadyPlaneMsg() : MNetCmdMsg(MT_AIRBASE_APPEARREADYPLANE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_APPEARREADYPLANE)
    bool CanProcess() const override { return FindNetObject(planeId) != nullptr; }
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(planeId, 12);
    }
    uint16_t planeId = 0;
};

class MMothershipElevatorMoveMsg : public MNetCmdMsg {
public:
    MMothershipElevatorMoveMsg() : MNetCmdMsg(MT_MOTHERSHIP_ELEVATOR_MOVE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_MOTHERSHIP_ELEVATOR_MOVE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(flag);
        TransferOptionalId(s, planeId);
    }
    bool flag = false;
    uint16_t planeId = 0;
};

class MAirbaseSetOrdersMsg : public MNetCmdMsg {
public:
    MAirbaseSetOrdersMsg() : MNetCmdMsg(MT_AIRBASE_SETORDERS) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_SETORDERS)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(first);
        s.Bool(second);
        s.UInt(value, 3);
    }
    bool first = false;
    bool second = false;
    uint32_t value = 0;
};

class MAirbaseDoLaunchSlotMsg : public MNetCmdMsg {
public:
    MAirbaseDoLaunchSlotMsg() : MNetCmdMsg(MT_AIRBASE_DOLAUNCHSLOT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_AIRBASE_DOLAUNCHSLOT)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(slotIndex, 8);
    }
    uint32_t slotIndex = 0;
};
