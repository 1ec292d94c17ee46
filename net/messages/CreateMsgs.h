#pragma once
// The creation messages of the entity kinds: ships and their derived kinds, air bases, guns,
// projectiles, squadrons, planes, ground units, forts, paths and the table-sync entity. Each
// appends its fields to those of MCreateMsg.
#include "net/messages/CreateMsg.h"

#include <numbers>

class MShipCreateMsg : public MCreateMsg {
public:
    MShipCreateMsg() : MShipCreateMsg(MT_SHIP_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_SHIP_CREATE)
    MCreateExtraRecord* GetExtraRecord() override { return &extra; }
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        orderState.Transfer(s);
        for (bool& flag : shipFlags)
            s.Bool(flag);
        // The eighth flag makes the first value an angle.
        s.QFloat(firstValue, 10, shipFlags[7] ? std::numbers::pi_v<float> : 1.0f, true, true);
        s.QFloat(secondValue, 10, 1.0f, true, true);
        extra.Transfer(s);
        s.Bool(flag);
        uint32_t magnitude = static_cast<uint32_t>(signedWord < 0 ? -signedWord : signedWord);
        s.UInt(magnitude, 2);
        if constexpr (S::kReading) signedWord = static_cast<int32_t>(magnitude);
        s.Int(small, 4);
        bool hasValue = lastValue >= 0;
        s.Bool(hasValue);
        if (hasValue) {
            s.UInt(lastValue, 8);
        } else if constexpr (S::kReading) {
            lastValue = -1;
        }
    }

    MOrderStateRecord orderState;
    std::array<bool, 8> shipFlags{};
    float firstValue = 0.0f;
    float secondValue = 0.0f;
    MCreateExtraRecord extra;
    bool flag = false;
    // Travels as its magnitude.
    int32_t signedWord = 0;
    int32_t small = 0;
    // -1 for none.
    int32_t lastValue = -1;

protected:
    explicit MShipCreateMsg(uint8_t type) : MCreateMsg(type) {}
};

class MMothershipCreateMsg : public MShipCreateMsg {
public:
    MMothershipCreateMsg() : MShipCreateMsg(MT_MOTHERSHIP_CREATE) {}
    MULTIMSG_KINDS(MShipCreateMsg, MT_MOTHERSHIP_CREATE)
    MAirBaseRecord* GetAirBaseRecord() override { return &airBase; }
    MULTIMSG_IO {
        MShipCreateMsg::Transfer(s);
        if (!airBase.Transfer(s)) s.Refuse();
    }
    MAirBaseRecord airBase;
};

class MAirfieldCreateMsg : public MCreateMsg {
public:
    static constexpr int32_t kMaxLinks = 7;

    struct Link {
        uint16_t first = 0;
        uint16_t second = 0;
        uint16_t third = 0;
    };

    MAirfieldCreateMsg() : MCreateMsg(MT_AIRFIELD_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_AIRFIELD_CREATE)
    MAirBaseRecord* GetAirBaseRecord() override { return &airBase; }
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        if (!airBase.Transfer(s)) {
            s.Refuse();
            return;
        }
        s.Float(firstValue);
        s.Float(secondValue);
        int32_t count = static_cast<int32_t>(std::min<size_t>(links.size(), kMaxLinks));
        if (!s.Count(count, 3, kMaxLinks, 38)) return;
        if constexpr (S::kReading) links.assign(static_cast<size_t>(count), {});
        for (int32_t i = 0; i < count; ++i) {
            s.UInt(links[static_cast<size_t>(i)].first, 12);
            s.UInt(links[static_cast<size_t>(i)].second, 13);
            s.UInt(links[static_cast<size_t>(i)].third, 13);
        }
    }
    MAirBaseRecord airBase;
    float firstValue = 0.0f;
    float secondValue = 0.0f;
    std::vector<Link> links;
};

class MLandingShipCreateMsg : public MShipCreateMsg {
public:
    MLandingShipCreateMsg() : MShipCreateMsg(MT_LANDINGSHIP_CREATE) {}
    MULTIMSG_KINDS(MShipCreateMsg, MT_LANDINGSHIP_CREATE)
    MULTIMSG_IO {
        MShipCreateMsg::Transfer(s);
        s.UInt(firstId, 13);
        s.UInt(secondId, 12);
        s.Int(value, 4);
    }
    uint16_t firstId = 0;
    uint16_t secondId = 0;
    int32_t value = 0;
};

class MGunCreateMsg : public MCreateMsg {
public:
    MGunCreateMsg() : MCreateMsg(MT_GUN_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_GUN_CREATE)
    // The mount of the device class classId (prepared, no reference added for the message) under
    // the unit id, with the message's platform slot, ammunition, fire mode, angles and destroyed
    // state; none when the index names no device class.
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        s.UInt(gunByte, 8);
        s.UInt(firstWord, 16);
        s.UInt(secondWord, 16);
        s.UInt(value, 8);
        s.Bool(hasAngles);
        if (hasAngles) {
            s.QFloat(firstAngle, 16, std::numbers::pi_v<float>, true);
            s.QFloat(secondAngle, 16, std::numbers::pi_v<float>, true);
        }
        s.Bool(gunFlag);
    }
    // Copied to the gun.
    uint32_t gunByte = 0;
    uint32_t firstWord = 0;
    uint32_t secondWord = 0;
    uint32_t value = 0;
    bool hasAngles = false;
    float firstAngle = 0.0f;
    float secondAngle = 0.0f;
    // Copied to the gun.
    bool gunFlag = false;
};

// A released projectile: its motion vector and the launching entity.
class MBombCreateMsg : public MCreateMsg {
public:
    MBombCreateMsg() : MBombCreateMsg(MT_BOMB_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_BOMB_CREATE)
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        s.Float(motion.x);
        s.Float(motion.y);
        s.Float(motion.z);
        s.Bool(flag);
        s.UInt(launcherId, 13);
    }
    cVector3 motion;
    bool flag = false;
    // 0 for none.
    uint16_t launcherId = 0;

protected:
    explicit MBombCreateMsg(uint8_t type) : MCreateMsg(type) {}
};

class MDepthChargeCreateMsg : public MBombCreateMsg {
public:
    MDepthChargeCreateMsg() : MBombCreateMsg(MT_DEPTHCHARGE_CREATE) {}
    // Not a kind of bomb: it answers the bomb's kinds but not 182.
    bool IsKindOf(int32_t kind) const override { return kind == MT_DEPTHCHARGE_CREATE || MCreateMsg::IsKindOf(kind); }
    MULTIMSG_IO {
        MBombCreateMsg::Transfer(s);
        s.Float(firstParameter);
        s.Float(secondParameter);
    }
    float firstParameter = 0.0f;
    float secondParameter = 0.0f;
};

class MTorpedoCreateMsg : public MBombCreateMsg {
public:
    MTorpedoCreateMsg() : MBombCreateMsg(MT_TORPEDO_CREATE) {}
    bool IsKindOf(int32_t kind) const override { return kind == MT_TORPEDO_CREATE || MCreateMsg::IsKindOf(kind); }
    MULTIMSG_IO {
        MBombCreateMsg::Transfer(s);
        s.Float(value);
        s.QFloat(secondValue, 12, 100.0f, true);
        s.UInt(targetId, 12);
    }
    float value = 0.0f;
    float secondValue = 0.0f;
    uint16_t targetId = 0;
};

class MParatrooperCreateMsg : public MBombCreateMsg {
public:
    MParatrooperCreateMsg() : MBombCreateMsg(MT_PARATROOPER_CREATE) {}
    MULTIMSG_KINDS(MBombCreateMsg, MT_PARATROOPER_CREATE)
    MULTIMSG_IO {
        MBombCreateMsg::Transfer(s);
        s.Float(landing.x);
        s.Float(landing.y);
        s.Float(landing.z);
    }
    cVector3 landing;
};

class MPlaneSquadronCreateMsg : public MCreateMsg {
public:
    MPlaneSquadronCreateMsg() : MCreateMsg(MT_PLANESQUADRON_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_PLANESQUADRON_CREATE)
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        s.UInt(squadronWord, 10);
        s.UInt(entity, 12);
        orderState.Transfer(s);
        s.QFloat(value, 16, 10.0f, false);
        s.Int(small, 4);
        s.Bool(flag);
    }
    uint32_t squadronWord = 0;
    uint16_t entity = 0;
    MOrderStateRecord orderState;
    float value = 0.0f;
    int32_t small = 0;
    bool flag = false;
};

class MPlaneCreateMsg : public MCreateMsg {
public:
    MPlaneCreateMsg() : MCreateMsg(MT_PLANE_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_PLANE_CREATE)
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        s.UInt(ownerId, 12);
        s.Float(vector.x);
        s.Float(vector.y);
        s.Float(vector.z);
        s.Int(first, 4);
        s.Int(second, 4);
        s.UInt(state, 4);
        s.UInt(value, 3);
        s.Bool(flag);
        bool hasLast = lastValue >= 0;
        s.Bool(hasLast);
        if (hasLast) {
            s.UInt(lastValue, 8);
        } else if constexpr (S::kReading) {
            lastValue = -1;
        }
    }
    // The entity the plane belongs to, 0 for none.
    uint16_t ownerId = 0;
    cVector3 vector;
    int32_t first = 0;
    int32_t second = 0;
    uint32_t state = 0;
    uint32_t value = 0;
    bool flag = false;
    // -1 for none.
    int32_t lastValue = -1;
};

class MGrndVehicleCreateMsg : public MCreateMsg {
public:
    MGrndVehicleCreateMsg() : MCreateMsg(MT_GRNDVEHICLE_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_GRNDVEHICLE_CREATE)
};

// A land convoy: a grid of a by b member ids.
class MLandConvoyCreateMsg : public MCreateMsg {
public:
    MLandConvoyCreateMsg() : MCreateMsg(MT_LANDCONVOY_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_LANDCONVOY_CREATE)
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        s.UInt(firstId, 13);
        uint32_t a = rows;
        uint32_t b = columns;
        if constexpr (!S::kReading) {
            // The grid sent is the one the ids fill.
            if (size_t{a} * b > members.size()) a = b = 0;
        }
        s.UInt(a, 8);
        s.UInt(b, 8);
        int32_t count = static_cast<int32_t>(a * b);
        if constexpr (S::kReading) {
            const int64_t left = s.BitsLeft();
            if (int64_t{count} * 12 > left) {
                s.Refuse();
                return;
            }
            members.assign(static_cast<size_t>(count), 0);
        }
        rows = a;
        columns = b;
        s.Float(vector.x);
        s.Float(vector.y);
        s.Float(vector.z);
        for (int32_t i = 0; i < count; ++i)
            s.UInt(members[static_cast<size_t>(i)], 12);
        s.Bool(flag);
        s.Float(value);
    }
    uint16_t firstId = 0;
    uint32_t rows = 0;
    uint32_t columns = 0;
    cVector3 vector;
    // rows x columns member ids.
    std::vector<uint16_t> members;
    bool flag = false;
    float value = 0.0f;
};

class MLandFortCreateMsg : public MCreateMsg {
public:
    MLandFortCreateMsg() : MCreateMsg(MT_LANDFORT_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_LANDFORT_CREATE)
    MCreateExtraRecord* GetExtraRecord() override { return &extra; }
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        extra.Transfer(s);
    }
    MCreateExtraRecord extra;
};

// A path with its points behind a 16-bit count.
class MPathCreateMsg : public MCreateMsg {
public:
    static constexpr int32_t kMaxPoints = 0xFFFF;

    MPathCreateMsg() : MCreateMsg(MT_PATH_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_PATH_CREATE)
    MULTIMSG_IO {
        MCreateMsg::Transfer(s);
        int32_t count = static_cast<int32_t>(std::min<size_t>(points.size(), kMaxPoints));
        if (!s.Count(count, 16, kMaxPoints, 96)) return;
        if constexpr (S::kReading) points.assign(static_cast<size_t>(count), {});
        for (int32_t i = 0; i < count; ++i) {
            s.Float(points[static_cast<size_t>(i)].x);
            s.Float(points[static_cast<size_t>(i)].y);
            s.Float(points[static_cast<size_t>(i)].z);
        }
    }
    std::vector<cVector3> points;
};

class MNetTableSyncEntityCreateMsg : public MCreateMsg {
public:
    MNetTableSyncEntityCreateMsg() : MCreateMsg(MT_MNETTABLESYNCENTITY_CREATE) {}
    MULTIMSG_KINDS(MCreateMsg, MT_MNETTABLESYNCENTITY_CREATE)
};
