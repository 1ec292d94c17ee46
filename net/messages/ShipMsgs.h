#pragma once
// The naval messages after creation and besides failures: the ship's periodic state and its guns'
// angles, the helmsman's input, leaks, sinking, torques, landings, torpedo stock, relocation,
// wrecks and explosions, repairs, submarine diving, landing ships and shipyards (types 111, 112,
// 140 to 162 and 165 to 170).
#include "core/math/Vector3.h"
#include "net/NetObjects.h"
#include "net/messages/NetEntMsg.h"
#include "net/messages/WeaponMsgs.h"

#include <algorithm>
#include <numbers>
#include <vector>

class MShipRepairSettingsMsg : public MNetCmdMsg {
public:
    MShipRepairSettingsMsg() : MNetCmdMsg(MT_SHIP_REPAIR_SETTINGS) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_REPAIR_SETTINGS)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        for (uint8_t& setting : settings)
            s.UInt(setting, 2);
    }
    std::array<uint8_t, 6> settings{};
};

class MShipKamikazeDetonateMsg : public MNetEntMsg {
public:
    MShipKamikazeDetonateMsg() : MNetEntMsg(MT_SHIP_KAMIKAZE_DETONATE) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_KAMIKAZE_DETONATE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(otherId, 12);
        s.Float(position.x);
        s.Float(position.y);
        s.Float(position.z);
    }
    uint16_t otherId = 0;
    cVector3 position;
};

// The ship's state: position (no height), heading, turn rate, hull velocity, two control values
// and three flags.
class MShipSyncMsg : public MNetSyncMsg {
public:
    MShipSyncMsg() : MNetSyncMsg(MT_SHIP_SYNC) {}
    MULTIMSG_KINDS(MNetSyncMsg, MT_SHIP_SYNC)
    MULTIMSG_IO {
        MNetSyncMsg::Transfer(s);
        s.QFloat(x, 22, 24000.0f, true);
        s.QFloat(z, 22, 24000.0f, true);
        s.QFloat(heading, 16, std::numbers::pi_v<float>, true);
        s.QFloat(turnRate, 10, 1.5f, true);
        s.QFloat(velocityX, 12, 50.0f, true);
        s.QFloat(velocityZ, 12, 50.0f, true);
        s.QFloat(firstControl, 10, 2.0f, true);
        s.QFloat(secondControl, 10, 2.0f, true);
        s.Bool(stateFlag);
        s.Bool(lowValue);
        s.Bool(hullFlag);
    }
    float x = 0.0f;
    float z = 0.0f;
    float heading = 0.0f;
    // The vertical component of the hull body's angular velocity.
    float turnRate = 0.0f;
    float velocityX = 0.0f;
    float velocityZ = 0.0f;
    float firstControl = 0.0f;
    float secondControl = 0.0f;
    bool stateFlag = false;
    bool lowValue = false;
    bool hullFlag = false;
};

// The angles of a ship's guns, one turret angle block per gun part. The count always equals the
// blocks that follow: a writer stops after the first block that takes the blocks beyond 3600
// bits, which keeps every message under the reader's own bound of 3800 bits.
class MShipGunsSyncMsg : public MNetSyncMsg {
public:
    static constexpr int32_t kMaxGuns = 100;
    static constexpr int32_t kWriterBitBound = 3600;
    static constexpr int32_t kReaderBitBound = 3800;

    MShipGunsSyncMsg() : MNetSyncMsg(MT_SHIP_GUNS_SYNC) {}
    MULTIMSG_KINDS(MNetSyncMsg, MT_SHIP_GUNS_SYNC)
    MULTIMSG_IO {
        MNetSyncMsg::Transfer(s);
        int32_t count = static_cast<int32_t>(std::min<size_t>(guns.size(), kMaxGuns));
        if constexpr (S::kWriting) {
            // The guns past the bound are not sent this time.
            count = BlocksToWrite();
            guns.resize(static_cast<size_t>(count));
        }
        if (!s.Count(count, 8, kMaxGuns, 0)) return;
        s.Bool(coarse);
        s.Bool(anglesPresent);
        if constexpr (S::kReading) guns.assign(static_cast<size_t>(count), {});
        if (!anglesPresent) return;
        int32_t bits = 0;
        for (int32_t i = 0; i < count; ++i) {
            MTurretAngleBlock& gun = guns[static_cast<size_t>(i)];
            gun.Transfer(s, coarse);
            bits += gun.Bits(coarse);
            if constexpr (S::kReading) {
                if (bits > kReaderBitBound) {
                    guns.resize(static_cast<size_t>(i) + 1);
                    return;
                }
            }
        }
    }

    bool coarse = false;
    bool anglesPresent = false;
    std::vector<MTurretAngleBlock> guns;

private:
    // The guns that fit the message's room and the writer's bound.
    int32_t BlocksToWrite() const {
        const int32_t count = static_cast<int32_t>(std::min<size_t>(guns.size(), kMaxGuns));
        if (!anglesPresent) return count;
        int32_t bits = 0;
        for (int32_t i = 0; i < count; ++i) {
            bits += guns[static_cast<size_t>(i)].WrittenBits(coarse);
            if (bits > kWriterBitBound) return i + 1;
        }
        return count;
    }
};

// The helmsman's input; the reader keeps rudder and throttle within their limits.
class MShipHelmsmanControlMsg : public MNetControlMsg {
public:
    MShipHelmsmanControlMsg() : MNetControlMsg(MT_SHIP_HELMSMAN_CONTROL) {}
    MULTIMSG_KINDS(MNetControlMsg, MT_SHIP_HELMSMAN_CONTROL)
    MULTIMSG_IO {
        MNetControlMsg::Transfer(s);
        s.Float(rudder);
        s.Float(throttle);
        s.Bool(flag);
        if constexpr (S::kReading) {
            // NaN falls to the lower limit.
            rudder = rudder >= rudderMin ? std::min(rudder, rudderMax) : rudderMin;
            throttle = throttle >= throttleMin ? std::min(throttle, throttleMax) : throttleMin;
        }
    }
    float rudder = 0.0f;
    float throttle = 0.0f;
    bool flag = false;
    float rudderMin = -2.0f;
    float rudderMax = 2.0f;
    float throttleMin = -2.0f;
    float throttleMax = 2.0f;
};

class MShipAvoidSideMsg : public MNetEntMsg {
public:
    MShipAvoidSideMsg() : MNetEntMsg(MT_SHIP_AVOIDSIDE) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_AVOIDSIDE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(otherId, 12);
        s.Int(side, 3);
    }
    uint16_t otherId = 0;
    int32_t side = 0;
};

class MShipLeakMsg : public MNetEntMsg {
public:
    MShipLeakMsg() : MNetEntMsg(MT_SHIP_LEAK) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_LEAK)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(leakIndex, 6);
        s.Float(position.x);
        s.Float(position.y);
        s.Float(position.z);
    }
    uint32_t leakIndex = 0;
    cVector3 position;
};

class MShipLeakCheatWaterMsg : public MNetEntMsg {
public:
    MShipLeakCheatWaterMsg() : MNetEntMsg(MT_SHIP_LEAKCHEATWATER) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_LEAKCHEATWATER)
};

// Up to 50 values of the sinking ship.
class MShipSinkMsg : public MNetEntMsg {
public:
    static constexpr int32_t kMaxValues = 50;

    MShipSinkMsg() : MNetEntMsg(MT_SHIP_SINK) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_SINK)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        if (!s.Count(count, 6, kMaxValues, 32)) return;
        for (int32_t i = 0; i < count; ++i)
            s.Float(values[static_cast<size_t>(i)]);
    }
    // Kept within 0 to 50 by its senders.
    int32_t count = 0;
    std::array<float, kMaxValues> values{};
};

class MShipAddTorqueMsg : public MNetEntMsg {
public:
    MShipAddTorqueMsg() : MNetEntMsg(MT_SHIP_ADDTORQUE) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_ADDTORQUE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Float(torque.x);
        s.Float(torque.y);
        s.Float(torque.z);
    }
    cVector3 torque;
};

class MShipStartLandingMsg : public MNetCmdMsg {
public:
    MShipStartLandingMsg() : MNetCmdMsg(MT_SHIP_STARTLANDING) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_STARTLANDING)
};

class MShipLandingShipsLaunchedMsg : public MNetEntMsg {
public:
    MShipLandingShipsLaunchedMsg() : MNetEntMsg(MT_SHIP_LANDINGSHIPSLAUNCHED) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_LANDINGSHIPSLAUNCHED)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Float(value);
    }
    float value = 0.0f;
};

class MShipSetTorpedoStockMsg : public MNetCmdMsg {
public:
    MShipSetTorpedoStockMsg() : MNetCmdMsg(MT_SHIP_SET_TORPEDOSTOCK) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_SET_TORPEDOSTOCK)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(torpedoStock, 32);
    }
    uint32_t torpedoStock = 0;
};

// Puts an entity somewhere: an optional heading, an optional position and a formation value.
class MEntityRelocateMsg : public MNetCmdMsg {
public:
    MEntityRelocateMsg() : MNetCmdMsg(MT_ENTITY_RELOCATE) {}
    // The script's relocation with a heading in degrees.
    MEntityRelocateMsg(float headingDegrees, int32_t formationValue, const cVector3& position)
        : MNetCmdMsg(MT_ENTITY_RELOCATE), hasHeading(true), hasPosition(true),
          heading(headingDegrees * 3.1415927f / 180.0f), formationValue(formationValue), position(position) {}
    // The script's relocation without a heading.
    explicit MEntityRelocateMsg(const cVector3& position)
        : MNetCmdMsg(MT_ENTITY_RELOCATE), hasPosition(true), position(position) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_ENTITY_RELOCATE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(hasHeading);
        s.Bool(hasPosition);
        if (hasHeading) s.Float(heading);
        if (hasPosition) {
            s.Float(position.x);
            s.Float(position.y);
            s.Float(position.z);
        }
        s.Int(formationValue, 4);
    }
    bool hasHeading = false;
    bool hasPosition = false;
    // Radians.
    float heading = 0.0f;
    int32_t formationValue = 0;
    cVector3 position;
};

class MShipWreckedMsg : public MNetCmdMsg {
public:
    MShipWreckedMsg() : MNetCmdMsg(MT_SHIP_WRECKED) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_WRECKED)
};

class MShipExplodeOnePartMsg : public MNetCmdMsg {
public:
    MShipExplodeOnePartMsg() : MNetCmdMsg(MT_SHIP_EXPLODEONEPART) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_EXPLODEONEPART)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(partIndex, 5);
    }
    uint32_t partIndex = 0;
};

class MShipExplodeToPartsMsg : public MNetCmdMsg {
public:
    MShipExplodeToPartsMsg() : MNetCmdMsg(MT_SHIP_EXPLODETOPARTS) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_EXPLODETOPARTS)
};

class MShipSectionFailureEfxMsg : public MNetCmdMsg {
public:
    MShipSectionFailureEfxMsg() : MNetCmdMsg(MT_SHIP_SECTIONFAILUREEFX) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_SECTIONFAILUREEFX)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(section, 5);
        s.UInt(effect, 5);
        s.Bool(flag);
    }
    uint32_t section = 0;
    uint32_t effect = 0;
    bool flag = false;
};

class MShipEraseWreckMsg : public MNetCmdMsg {
public:
    MShipEraseWreckMsg() : MNetCmdMsg(MT_SHIP_ERASEWRECK) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIP_ERASEWRECK)
};

class MShipTorpedoGenerateHackMsg : public MNetEntMsg {
public:
    MShipTorpedoGenerateHackMsg() : MNetEntMsg(MT_SHIP_TORPEDOGENERATE_HACK) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIP_TORPEDOGENERATE_HACK)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Float(position.x);
        s.Float(position.y);
        s.Float(position.z);
        s.Float(value);
        s.Int(small, 2);
    }
    cVector3 position;
    float value = 0.0f;
    int32_t small = 0;
};

class MShipRepairAddDamageMsg : public MNetEntMsg {
public:
    MShipRepairAddDamageMsg() : MNetEntMsg(MT_SHIPREPAIR_ADDDAMAGE) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIPREPAIR_ADDDAMAGE)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Int(system, 3);
        s.Float(damage);
        s.Bool(flag);
    }
    int32_t system = 0;
    float damage = 0.0f;
    bool flag = false;
};

class MShipRepairBodyRepairMsg : public MNetEntMsg {
public:
    explicit MShipRepairBodyRepairMsg(bool value = false) : MNetEntMsg(MT_SHIPREPAIR_BODYREPAIR), value(value) {
        channel = 1;
    }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIPREPAIR_BODYREPAIR)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Bool(value);
    }
    bool value;
};

class MShipRepairRepairPriorityMsg : public MNetEntMsg {
public:
    MShipRepairRepairPriorityMsg() : MNetEntMsg(MT_SHIPREPAIR_REPAIRPRIORITY) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_SHIPREPAIR_REPAIRPRIORITY)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Int(priority, 4);
    }
    int32_t priority = 0;
};

class MSubmarineDipRiseMsg : public MNetCmdMsg {
public:
    MSubmarineDipRiseMsg() : MNetCmdMsg(MT_SUBMARINE_DIP_RISE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SUBMARINE_DIP_RISE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(rise);
    }
    // Up one depth level (true) or down one (false).
    bool rise = false;
};

class MSubmarineDipRiseSyncMsg : public MNetCmdMsg {
public:
    MSubmarineDipRiseSyncMsg() : MNetCmdMsg(MT_SUBMARINE_DIP_RISE_SYNC) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SUBMARINE_DIP_RISE_SYNC)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(depthLevel, 2);
    }
    // 0 to 3.
    uint32_t depthLevel = 0;
};

class MLandingShipStartLandingMsg : public MNetEntMsg {
public:
    MLandingShipStartLandingMsg() : MNetEntMsg(MT_LANDINGSHIP_STARTLANDING) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_LANDINGSHIP_STARTLANDING)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(firstId, 13);
        s.UInt(secondId, 12);
    }
    uint16_t firstId = 0;
    uint16_t secondId = 0;
};

class MLandingShipOpenMsg : public MNetEntMsg {
public:
    MLandingShipOpenMsg() : MNetEntMsg(MT_LANDINGSHIP_OPEN) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_LANDINGSHIP_OPEN)
};

// A shipyard slot and a flag (types 167 to 169).
class MShipyardSlotMsg : public MNetCmdMsg {
public:
    explicit MShipyardSlotMsg(uint8_t type) : MNetCmdMsg(type) {}
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(slot, 2);
        s.Bool(flag);
    }
    uint32_t slot = 0;
    bool flag = false;
};

class MShipyardChangeSlotClassMsg : public MShipyardSlotMsg {
public:
    MShipyardChangeSlotClassMsg() : MShipyardSlotMsg(MT_SHIPYARD_CHANGE_SLOT_CLASS) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIPYARD_CHANGE_SLOT_CLASS)
};

class MShipyardChangeSlotEquipmentMsg : public MShipyardSlotMsg {
public:
    MShipyardChangeSlotEquipmentMsg() : MShipyardSlotMsg(MT_SHIPYARD_CHANGE_SLOT_EQUIPMENT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIPYARD_CHANGE_SLOT_EQUIPMENT)
};

class MShipyardLaunchSlotMsg : public MShipyardSlotMsg {
public:
    MShipyardLaunchSlotMsg() : MShipyardSlotMsg(MT_SHIPYARD_LAUNCH_SLOT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIPYARD_LAUNCH_SLOT)
};

// A unit spawned by a shipyard; it waits until that unit exists.
class MShipyardSpawnMsg : public MNetCmdMsg {
public:
    MShipyardSpawnMsg() : MNetCmdMsg(MT_SHIPYARD_SPAWN) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_SHIPYARD_SPAWN)
    bool CanProcess() const override { return FindNetObject(spawnedId) != nullptr; }
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(slot, 2);
        s.UInt(value, 3);
        s.UInt(spawnedId, 12);
    }
    uint32_t slot = 0;
    uint32_t value = 0;
    uint16_t spawnedId = 0;
};
