#pragma once
// The host's movie-camera commands that every client replays (types 45 to 52), the mission
// information (53), the players' objective markers (63, 64), a stationary unit's dead state (65),
// spawning from a reserve (66) and the power-ups (67 to 69). None carries the entity header; all
// travel on channel 1. The objective messages 55 to 62 are the objectives' own (MObjectiveMsg).
#include "core/String.h"
#include "core/math/Vector3.h"
#include "net/messages/MovieCameraPosition.h"
#include "net/messages/MultiMsg.h"

#include <algorithm>
#include <memory>
#include <vector>

// The camera messages and the ones after them have no kinds besides their type.
class MMovCamHandModeTargetedMsg : public MMultiMsg {
public:
    MMovCamHandModeTargetedMsg() : MMultiMsg(MT_MOVCAM_HANDMODETARGETED) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MOVCAM_HANDMODETARGETED)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(unitId, 12);
        s.Bool(first);
        s.Bool(second);
    }
    uint16_t unitId = 0;
    bool first = false;
    bool second = false;
};

class MMovCamRefPosModePolarMsg : public MMultiMsg {
public:
    MMovCamRefPosModePolarMsg() : MMultiMsg(MT_MOVCAM_REFPOSMODEPOLAR) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MOVCAM_REFPOSMODEPOLAR)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(unitId, 12);
        s.Float(polar.x);
        s.Float(polar.y);
        s.Float(polar.z);
        s.Bool(flag);
        s.Float(value);
    }
    uint16_t unitId = 0;
    cVector3 polar;
    bool flag = false;
    float value = 0.0f;
};

class MMovCamRefPosModeRadiusMsg : public MMultiMsg {
public:
    MMovCamRefPosModeRadiusMsg() : MMultiMsg(MT_MOVCAM_REFPOSMODERADIUS) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MOVCAM_REFPOSMODERADIUS)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(unitId, 12);
        s.Float(radius);
        s.Bool(flag);
        s.Float(value);
    }
    uint16_t unitId = 0;
    float radius = 0.0f;
    bool flag = false;
    float value = 0.0f;
};

// One point of a scripted camera walk as it travels: the script table's key, the place (on the
// parent entity, or in the world with parent id 0) and the look of the point.
struct sMovCamPathPointRecord {
    uint32_t key = 1;
    uint16_t parentId = 0;
    cVector3 position;
    // 0 along the path, 1 at an entity, 2 a world point, 3 a point on the parent, 4 world angles,
    // 5 angles relative to the parent's.
    uint32_t rotationKind = 0;
    uint16_t rotationEntityId = 0;
    cVector3 lookPoint;
    float pitch = 0.0f;
    float heading = 0.0f;
    float sustainBefore = 1.0f / 3.0f;
    float sustainAfter = 1.0f / 3.0f;
    float speed = 0.0f;

    template <class S> void Transfer(S& s) {
        s.UInt(key, 9);
        s.UInt(parentId, 16);
        s.Float(position.x);
        s.Float(position.y);
        s.Float(position.z);
        s.UInt(rotationKind, 3);
        if (rotationKind == 1) s.UInt(rotationEntityId, 16);
        if (rotationKind == 2 || rotationKind == 3) {
            s.Float(lookPoint.x);
            s.Float(lookPoint.y);
            s.Float(lookPoint.z);
        }
        if (rotationKind == 4 || rotationKind == 5) {
            s.Float(pitch);
            s.Float(heading);
        }
        s.Float(sustainBefore);
        s.Float(sustainAfter);
        s.Float(speed);
    }
};

// A walk along scripted camera points: the points themselves travel, since the host's script
// table names nothing on another machine.
class MMovCamPathWalkPathPointPropertyMsg : public MMultiMsg {
public:
    // The most points one message holds: 24 of the largest kind stay within a packet.
    static constexpr int32_t kMaxPoints = 24;
    // The smallest point on the wire: key, parent, place, kind, sustains and speed.
    static constexpr int32_t kMinPointBits = 9 + 16 + 96 + 3 + 96;

    MMovCamPathWalkPathPointPropertyMsg() : MMultiMsg(MT_MOVCAM_PATHWALKPATHPOINTPROPERTYP) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MOVCAM_PATHWALKPATHPOINTPROPERTYP)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Float(speed);
        s.Bool(cut);
        s.Float(time);
        int32_t count = static_cast<int32_t>(std::min<size_t>(points.size(), kMaxPoints));
        if (!s.Count(count, 5, kMaxPoints, kMinPointBits)) return;
        if constexpr (S::kReading) points.assign(static_cast<size_t>(count), sMovCamPathPointRecord{});
        // A key outside 1..256 or a kind beyond the six is the receiver's to ignore.
        for (int32_t i = 0; i < count; ++i)
            points[static_cast<size_t>(i)].Transfer(s);
    }
    float speed = 0.0f;
    bool cut = true;
    float time = 0.0f;
    std::vector<sMovCamPathPointRecord> points;
};

// The five words of an interpolator.
class MMovCamAddInterpolatorMsg : public MMultiMsg {
public:
    MMovCamAddInterpolatorMsg() : MMultiMsg(MT_MOVCAM_ADDINTERPOLATOR) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MOVCAM_ADDINTERPOLATOR)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(kind, 8);
        for (float& value : values)
            s.Float(value);
    }
    uint32_t kind = 0;
    std::array<float, 4> values{};
};

class MMovCamSetDeviationFactorMsg : public MMultiMsg {
public:
    MMovCamSetDeviationFactorMsg() : MMultiMsg(MT_MOVCAM_SETDEVIATIONFACTOR) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MOVCAM_SETDEVIATIONFACTOR)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Float(factor);
    }
    float factor = 0.0f;
};

// A movie camera position record; a received one is the receiver's to take.
class MMovCamNewAddPositionMsg : public MMultiMsg {
public:
    explicit MMovCamNewAddPositionMsg(std::unique_ptr<MovieCameraPosition> record = nullptr)
        : MMultiMsg(MT_MOVCAMNEW_ADDPOSITION), record(std::move(record)) {
        channel = 1;
    }
    MULTIMSG_KINDS_OWN(MT_MOVCAMNEW_ADDPOSITION)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        if constexpr (S::kReading) record = std::make_unique<MovieCameraPosition>();
        // A message built without a record sends a default one.
        if (!record) record = std::make_unique<MovieCameraPosition>();
        if (!record->Transfer(s)) s.Refuse();
    }
    std::unique_ptr<MovieCameraPosition> record;
};

class MMovCamBlackBarMsg : public MMultiMsg {
public:
    MMovCamBlackBarMsg() : MMultiMsg(MT_MOVCAM_BLACKBAR) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_MOVCAM_BLACKBAR)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Bool(blackBars);
    }
    bool blackBars = false;
};

class MMissionInfoMsg : public MMultiMsg {
public:
    MMissionInfoMsg() : MMultiMsg(MT_MISSIONINFO) { channel = 1; }
    MULTIMSG_KINDS_OWN(MT_MISSIONINFO)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(text);
    }
    cString text;
};

// A player's objective marker on an entity or at a point (types 63 and 64).
class MPlayerObjMarkerMsg : public MMultiMsg {
public:
    explicit MPlayerObjMarkerMsg(uint8_t type) : MMultiMsg(type) { channel = 1; }
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(position, 4);
        s.Bool(hasEntity);
        if (hasEntity) {
            s.UInt(entityId, 12);
        } else {
            s.Float(point.x);
            s.Float(point.y);
            s.Float(point.z);
        }
    }
    int32_t position = 0;
    bool hasEntity = false;
    uint16_t entityId = 0;
    cVector3 point;
};

class MPlayerObjAddMsg : public MPlayerObjMarkerMsg {
public:
    MPlayerObjAddMsg() : MPlayerObjMarkerMsg(MT_PLAYEROBJ_ADD) {}
    MULTIMSG_KINDS_OWN(MT_PLAYEROBJ_ADD)
};

class MPlayerObjRemoveMsg : public MPlayerObjMarkerMsg {
public:
    MPlayerObjRemoveMsg() : MPlayerObjMarkerMsg(MT_PLAYEROBJ_REMOVE) {}
    MULTIMSG_KINDS_OWN(MT_PLAYEROBJ_REMOVE)
};

class MStationarySetDeadMeatMsg : public MMultiMsg {
public:
    MStationarySetDeadMeatMsg() : MMultiMsg(MT_STATIONARY_SET_DEADMEAT) { channel = 1; }
    MULTIMSG_KINDS_OWN(MT_STATIONARY_SET_DEADMEAT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(stationaryIndex, 11);
        s.Bool(dead);
    }
    uint32_t stationaryIndex = 0;
    bool dead = false;
};

// Units spawned from a reserve of the support manager.
class MSpawnFromResMsg : public MMultiMsg {
public:
    MSpawnFromResMsg() : MMultiMsg(MT_SPAWN_FROM_RES) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_SPAWN_FROM_RES)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(first, 5);
        s.UInt(second, 13);
        s.Int(third, 4);
        s.Bool(hasEntity);
        if (hasEntity) s.UInt(entityId, 12);
        s.UInt(word, 16);
        if (!TransferList(s, listA, 10)) return;
        if (!TransferList(s, listB, 4)) return;
        TransferList(s, listC, 4);
    }

    int32_t first = 0;
    uint32_t second = 0;
    int32_t third = 0;
    bool hasEntity = false;
    uint16_t entityId = 0;
    uint32_t word = 0;
    std::vector<int16_t> listA;
    std::vector<int16_t> listB;
    std::vector<int16_t> listC;

private:
    // A list of up to 15 signed values behind a 4-bit count.
    template <class S> static bool TransferList(S& s, std::vector<int16_t>& list, int32_t bits) {
        int32_t count = static_cast<int32_t>(std::min<size_t>(list.size(), 15));
        if (!s.Count(count, 4, 15, bits)) return false;
        if constexpr (S::kReading) list.assign(static_cast<size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i)
            s.Int(list[static_cast<size_t>(i)], bits);
        return true;
    }
};

class MPowerupMsg : public MMultiMsg {
public:
    MPowerupMsg() : MMultiMsg(MT_POWERUP) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_POWERUP)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Int(position, 4);
        s.Text(name);
        s.Int(value, 32);
        s.UInt(kind, 4);
        s.UInt(firstId, 12);
        s.UInt(secondId, 12);
    }
    int32_t position = 0;
    cString name;
    int32_t value = 0;
    uint32_t kind = 0;
    uint16_t firstId = 0;
    uint16_t secondId = 0;
};

class MPowerupEffectMsg : public MMultiMsg {
public:
    MPowerupEffectMsg() : MMultiMsg(MT_POWERUP_EFFECT) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_POWERUP_EFFECT)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.UInt(effect, 4);
        s.Float(firstValue);
        s.UInt(firstId, 12);
        s.UInt(secondId, 12);
        s.Int(amount, 32);
        s.UInt(small, 3);
        s.Float(secondValue);
        s.UInt(kind, 4);
        s.UInt(thirdId, 12);
        s.Int(position, 5);
        s.Text(text);
    }
    uint32_t effect = 0;
    float firstValue = 0.0f;
    uint16_t firstId = 0;
    uint16_t secondId = 0;
    int32_t amount = 0;
    uint32_t small = 0;
    float secondValue = 0.0f;
    uint32_t kind = 0;
    uint16_t thirdId = 0;
    int32_t position = 0;
    cString text;
};

// Entities bound to power-up names.
class MPowerupBindingMsg : public MMultiMsg {
public:
    // The count is a signed 8-bit field.
    static constexpr int32_t kMaxBindings = 127;

    struct Binding {
        uint16_t entityId = 0;
        cString name;
    };

    MPowerupBindingMsg() : MMultiMsg(MT_POWERUP_BINDING) { channel = 1; }
    MULTIMSG_KINDS_ONLY(MT_POWERUP_BINDING)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        int32_t count = static_cast<int32_t>(std::min<size_t>(bindings.size(), kMaxBindings));
        if (!s.Count(count, 8, kMaxBindings, 20, true)) return;
        if constexpr (S::kReading) bindings.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            s.UInt(bindings[static_cast<size_t>(i)].entityId, 12);
            s.Text(bindings[static_cast<size_t>(i)].name);
        }
    }
    std::vector<Binding> bindings;
};
