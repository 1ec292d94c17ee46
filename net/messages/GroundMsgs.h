#pragma once
// Ground vehicles, land forts, fragile objects, command buildings, the strategic AI, player spawn
// points and paths (types 191, 206, 209 to 215 and 217 to 220).
#include "core/math/Vector3.h"
#include "net/messages/NetEntMsg.h"

#include <algorithm>
#include <vector>

class MPlayerSpawnPointSetActiveMsg : public MNetEntMsg {
public:
    explicit MPlayerSpawnPointSetActiveMsg(int32_t value = 0, bool active = true)
        : MNetEntMsg(MT_PLAYERSPAWNPOINT_SETACTIVE), value(value), active(active) {
        channel = 1;
    }
    MULTIMSG_KINDS(MNetEntMsg, MT_PLAYERSPAWNPOINT_SETACTIVE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Int(value, 32);
        s.Bool(active);
    }
    int32_t value;
    bool active;
};

// Its arrival is the state.
class MGrndVehicleSyncMsg : public MNetSyncMsg {
public:
    MGrndVehicleSyncMsg() : MNetSyncMsg(MT_GRND_VEHICLE_SYNC) {}
    MULTIMSG_KINDS(MNetSyncMsg, MT_GRND_VEHICLE_SYNC)
};

class MLandFortEffectMsg : public MNetEntMsg {
public:
    MLandFortEffectMsg() : MNetEntMsg(MT_LANDFORT_EFFECT) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_LANDFORT_EFFECT)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Bool(hasValue);
        s.UInt(effect, 3);
        if (hasValue)
            s.Float(value);
        else
            s.UInt(small, 3);
    }
    bool hasValue = false;
    uint32_t effect = 0;
    float value = 0.0f;
    uint32_t small = 0;
};

class MFragileSetHPMsg : public MNetEntMsg {
public:
    MFragileSetHPMsg() : MNetEntMsg(MT_FRAGILE_SETHP) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_FRAGILE_SETHP)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(hitPoints, 8);
    }
    uint32_t hitPoints = 0;
};

class MCommandBuildingSetOwnerMsg : public MNetEntMsg {
public:
    MCommandBuildingSetOwnerMsg() : MNetEntMsg(MT_COMMANDBUILDING_SETOWNER) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_COMMANDBUILDING_SETOWNER)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(owner, 6);
        s.Bool(flag);
    }
    uint32_t owner = 0;
    bool flag = false;
};

class MCommandBuildingSetLevelMsg : public MNetEntMsg {
public:
    MCommandBuildingSetLevelMsg() : MNetEntMsg(MT_COMMANDBUILDING_SETLEVEL) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_COMMANDBUILDING_SETLEVEL)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(value, 3);
        s.UInt(level, 4);
    }
    uint32_t value = 0;
    uint32_t level = 0;
};

class MCommandBuildingUpdateCaptureMsg : public MNetEntMsg {
public:
    MCommandBuildingUpdateCaptureMsg() : MNetEntMsg(MT_COMMANDBUILDING_UPDATECAPTURE) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_COMMANDBUILDING_UPDATECAPTURE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Int(value, 21);
        s.Float(progress);
        s.UInt(party, 3);
    }
    // -2^20 to 2^20 - 1.
    int32_t value = 0;
    float progress = 0.0f;
    uint32_t party = 0;
};

class MCommandBuildingInferiorListMsg : public MNetEntMsg {
public:
    static constexpr int32_t kMaxIds = 255;

    MCommandBuildingInferiorListMsg() : MNetEntMsg(MT_COMMANDBUILDING_INFERIORLIST) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_COMMANDBUILDING_INFERIORLIST)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        int32_t count = static_cast<int32_t>(std::min<size_t>(ids.size(), kMaxIds));
        if (!s.Count(count, 8, kMaxIds, 12)) return;
        if constexpr (S::kReading) ids.assign(static_cast<size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i)
            s.UInt(ids[static_cast<size_t>(i)], 12);
    }
    // The building's subordinate entities.
    std::vector<uint16_t> ids;
};

class MHighLvlAISpawnBannMsg : public MMultiMsg {
public:
    explicit MHighLvlAISpawnBannMsg(bool banned = false) : MMultiMsg(MT_HIGHLVLAI_SPAWNBANN), banned(banned) {
        channel = 1;
    }
    MULTIMSG_KINDS_OWN(MT_HIGHLVLAI_SPAWNBANN)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(banned);
    }
    // The strategic AI's spawn ban.
    bool banned;
};

// The path edits: set, append, insert before an index, delete at an index.
class MPathPointMsg : public MNetCmdMsg {
public:
    explicit MPathPointMsg(uint8_t type) : MNetCmdMsg(type) {}
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(pointIndex, 32);
        s.Float(point.x);
        s.Float(point.y);
        s.Float(point.z);
    }
    uint32_t pointIndex = 0;
    cVector3 point;
};

class MPathSetMsg : public MPathPointMsg {
public:
    MPathSetMsg() : MPathPointMsg(MT_PATH_SET) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PATH_SET)
};

class MPathAddMsg : public MNetCmdMsg {
public:
    MPathAddMsg() : MNetCmdMsg(MT_PATH_ADD) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PATH_ADD)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Float(point.x);
        s.Float(point.y);
        s.Float(point.z);
    }
    cVector3 point;
};

class MPathInsertMsg : public MPathPointMsg {
public:
    MPathInsertMsg() : MPathPointMsg(MT_PATH_INSERT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PATH_INSERT)
};

class MPathDeleteMsg : public MNetCmdMsg {
public:
    MPathDeleteMsg() : MNetCmdMsg(MT_PATH_DELETE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PATH_DELETE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(pointIndex, 32);
    }
    uint32_t pointIndex = 0;
};
