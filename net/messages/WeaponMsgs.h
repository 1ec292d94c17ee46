#pragma once
// Weapons, weapon platforms and projectiles after their creation: fire modes and fire orders, the
// turning guns' angles, continuous fire, bomb platforms, catapults, water mines, paratrooper
// landing positions and bullets to remove (types 113, 172 to 181 and 186). Also the turret angle
// block that MT_T_GUN_TURN_SYNC and MT_SHIP_GUNS_SYNC share.
#include "core/math/Scalar.h"
#include "core/math/Vector3.h"
#include "net/messages/NetEntMsg.h"

#include <array>
#include <cmath>
#include <numbers>

// The four angles of a gun, sent as changes against the values last sent. Each angle goes in the
// order 3, 4, 1, 2 as a change flag and, when changed, the angle in 12 bits (8 when coarse); then
// a 2-bit state of the gun. The sender keeps the last-sent angles per gun; an angle that stays
// within 0.01 of them is not sent, but its last-sent value creeps by 0.001 so that it is sent
// again after about ten blocks.
struct MTurretAngleBlock {
    static constexpr float kThreshold = 0.01f;
    static constexpr float kCreep = 0.001f;
    static constexpr int32_t kOrder[4] = {2, 3, 0, 1};

    static int32_t AngleBits(bool coarse) { return coarse ? 8 : 12; }

    // Whether the angle differs enough from its last-sent value; always without a record.
    bool IsChanged(int32_t i) const {
        return !lastSent || std::fabs(AngleDiff(angles[i], (*lastSent)[i])) >= kThreshold;
    }
    // The bits the block will take when written now.
    int32_t WrittenBits(bool coarse) const {
        int32_t bits = 2;
        for (int32_t i = 0; i < 4; ++i)
            bits += 1 + (IsChanged(i) ? AngleBits(coarse) : 0);
        return bits;
    }
    // The bits the block took as last written or read.
    int32_t Bits(bool coarse) const {
        int32_t bits = 2;
        for (int32_t i = 0; i < 4; ++i)
            bits += 1 + (changed[i] ? AngleBits(coarse) : 0);
        return bits;
    }

    template <class S> void Transfer(S& s, bool coarse) {
        for (int32_t i : kOrder) {
            if constexpr (S::kWriting) {
                changed[i] = IsChanged(i);
                if (lastSent) (*lastSent)[i] = changed[i] ? angles[i] : AngleSum((*lastSent)[i], kCreep);
            }
            s.Bool(changed[i]);
            if (changed[i]) s.QFloat(angles[i], AngleBits(coarse), std::numbers::pi_v<float>, true);
        }
        s.Int(stateValue, 2);
    }

    std::array<float, 4> angles{};
    // Set on reading for the angles that arrived; the receiver applies only those.
    std::array<bool, 4> changed{};
    int32_t stateValue = 0;
    // The gun's last-sent angles; none sends every angle.
    std::array<float, 4>* lastSent = nullptr;
};

class MParatrooperLandingPosMsg : public MNetCmdMsg {
public:
    MParatrooperLandingPosMsg() : MNetCmdMsg(MT_PARATROOPER_LANDINGPOS) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PARATROOPER_LANDINGPOS)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Float(landing.x);
        s.Float(landing.y);
        s.Float(landing.z);
    }
    cVector3 landing;
};

class MGunSetFireModeMsg : public MNetCmdMsg {
public:
    MGunSetFireModeMsg() : MNetCmdMsg(MT_GUN_SET_FIRE_MODE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_GUN_SET_FIRE_MODE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(fireMode, 2);
    }
    uint32_t fireMode = 0;
};

class MGunFireMsg : public MNetCmdMsg {
public:
    explicit MGunFireMsg(uint16_t targetId = 0) : MNetCmdMsg(MT_GUN_FIRE), targetId(targetId) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_GUN_FIRE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(targetId, 12);
    }
    uint16_t targetId;
};

class MTGunTurnSyncMsg : public MNetSyncMsg {
public:
    MTGunTurnSyncMsg() : MNetSyncMsg(MT_T_GUN_TURN_SYNC) {}
    MULTIMSG_KINDS(MNetSyncMsg, MT_T_GUN_TURN_SYNC)
    MULTIMSG_IO {
        MNetSyncMsg::Transfer(s);
        s.Bool(coarse);
        s.Bool(anglesPresent);
        if (anglesPresent) block.Transfer(s, coarse);
    }
    bool coarse = false;
    bool anglesPresent = false;
    MTurretAngleBlock block;
};

class MRTGunSetContFiringMsg : public MNetCmdMsg {
public:
    MRTGunSetContFiringMsg() : MNetCmdMsg(MT_R_T_GUN_SET_CONTFIRING) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_R_T_GUN_SET_CONTFIRING)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(continuousFire);
    }
    bool continuousFire = false;
};

class MSTGunFireMsg : public MNetCmdMsg {
public:
    MSTGunFireMsg() : MNetCmdMsg(MT_S_T_GUN_FIRE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_S_T_GUN_FIRE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.QFloat(firstAngle, 10, std::numbers::pi_v<float>, true);
        s.QFloat(secondAngle, 10, std::numbers::pi_v<float>, true);
        s.UInt(value, 5);
        s.UInt(word, 16);
        s.Bool(hasPair);
        if (hasPair) {
            s.Float(pair[0]);
            s.Float(pair[1]);
        }
        s.Bool(hasSingle);
        if (hasSingle) s.Float(single);
    }
    float firstAngle = 0.0f;
    float secondAngle = 0.0f;
    uint32_t value = 0;
    uint32_t word = 0;
    bool hasPair = false;
    std::array<float, 2> pair{};
    bool hasSingle = false;
    float single = 0.0f;
};

class MBombPlatformFireMsg : public MNetCmdMsg {
public:
    MBombPlatformFireMsg() : MNetCmdMsg(MT_BOMBPLATFORM_FIRE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_BOMBPLATFORM_FIRE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(targetId, 12);
        for (cVector3& vector : vectors) {
            s.Float(vector.x);
            s.Float(vector.y);
            s.Float(vector.z);
        }
    }
    uint16_t targetId = 0;
    std::array<cVector3, 4> vectors{};
};

class MBombPlatformReloadMsg : public MNetCmdMsg {
public:
    explicit MBombPlatformReloadMsg(int32_t value = -1) : MNetCmdMsg(MT_BOMBPLATFORM_RELOAD), value(value) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_BOMBPLATFORM_RELOAD)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Int(value, 6);
    }
    int32_t value;
};

class MMultiBombPlatformGenerateMsg : public MNetEntMsg {
public:
    MMultiBombPlatformGenerateMsg() : MNetEntMsg(MT_MULTIBOMBPLATFORM_GENERATE) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_MULTIBOMBPLATFORM_GENERATE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Int(value, 8);
    }
    int32_t value = 0;
};

class MCatapultFireMsg : public MNetCmdMsg {
public:
    MCatapultFireMsg() : MNetCmdMsg(MT_CATAPULT_FIRE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_CATAPULT_FIRE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(launchedId, 12);
        s.Float(value);
    }
    uint16_t launchedId = 0;
    float value = 0.0f;
};

class MWaterMineArmMsg : public MNetEntMsg {
public:
    MWaterMineArmMsg() : MNetEntMsg(MT_WATERMINE_ARM) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_WATERMINE_ARM)
};

class MKillBulletMsg : public MNetEntMsg {
public:
    MKillBulletMsg() : MNetEntMsg(MT_KILL_BULLET) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_KILL_BULLET)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(first, 3);
        s.UInt(second, 2);
        for (float* value : {&position.x, &position.y, &position.z})
            s.QFloat(*value, 16, 22000.0f, true);
        for (float* value : {&vector.x, &vector.y, &vector.z})
            s.QFloat(*value, 10, 2.0f, true);
    }
    uint32_t first = 0;
    uint32_t second = 0;
    cVector3 position;
    cVector3 vector;
};
