#pragma once
// The plane and squadron messages after creation: the plane's periodic state with its delta
// encoding, the acknowledgement of plane states, state changes, bomb triggers, touch-down and
// take-off, disappearing, the spin of a dead plane, control factors, hits, the last player command
// time, the squadron attack run and leader (types 188, 190, 193 to 202 and 204).
#include "core/math/Vector3.h"
#include "net/messages/NetEntMsg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

class MPlaneSquadronAttackRunMsg : public MNetCmdMsg {
public:
    MPlaneSquadronAttackRunMsg() : MNetCmdMsg(MT_PLANESQUADRON_ATTACKRUN) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANESQUADRON_ATTACKRUN)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(flag);
    }
    bool flag = false;
};

class MPlaneSquadronSetLeaderMsg : public MNetEntMsg {
public:
    MPlaneSquadronSetLeaderMsg() : MNetEntMsg(MT_PLANESQUADRON_SETLEADER) { channel = 1; }
    MULTIMSG_KINDS(MNetEntMsg, MT_PLANESQUADRON_SETLEADER)
    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.Int(leaderIndex, 3);
    }
    int32_t leaderIndex = 0;
};

// What a plane last sent of its delta values, kept per plane by the sender. Each value also has a
// count of the messages since it was last sent; an unchanged value is sent again once that count
// reaches its resend period.
struct MPlaneSyncRecord {
    // Values in the order orientation (3), lateral velocity (2), speed, angular rates (3),
    // control inputs (5).
    static constexpr int32_t kValues = 14;
    // Messages in the full form after the plane's state was last other than 7.
    static constexpr int32_t kFullStates = 5;

    std::array<float, kValues> lastSent{};
    std::array<int32_t, kValues> sinceSent{};
    int32_t fullCountdown = kFullStates;
};

// The plane's state in one of three forms: full, delta, and delta without position (only at
// precision level 0).
class MPlaneSyncMsg : public MNetSyncMsg {
public:
    static constexpr uint32_t kDeltaState = 7;
    static constexpr uint32_t kValueState = 4;
    static constexpr float kHeightOffset = 150.0f;

    explicit MPlaneSyncMsg(MPlaneSyncRecord* record = nullptr, int32_t channel = 0)
        : MNetSyncMsg(MT_PLANE_SYNC), record(record) {
        this->channel = channel;
    }
    MULTIMSG_KINDS(MNetSyncMsg, MT_PLANE_SYNC)
    MULTIMSG_IO {
        if constexpr (S::kWriting) {
            if (record) DecideSends();
        }
        MNetSyncMsg::Transfer(s);
        s.Bool(delta);
        if (delta) {
            s.UInt(level, 2);
            if (level == 0) s.Bool(skipPosition);
        } else if constexpr (S::kReading) {
            level = 0;
            skipPosition = false;
        }
        const int32_t l = static_cast<int32_t>(level);
        if (!skipPosition) {
            s.QFloat(position.x, 22 - 3 * l, 24000.0f, true);
            float height = std::clamp(position.y + kHeightOffset, 0.0f, 2047.0f);
            s.QFloat(height, 20 - 3 * l, 2048.0f, false);
            if constexpr (S::kReading) position.y = height - kHeightOffset;
            s.QFloat(position.z, 22 - 3 * l, 24000.0f, true);
            for (int32_t i = 0; i < 3; ++i)
                Changed(s, i, orientation[i], 14 - 2 * l, std::numbers::pi_v<float>, true);
        }
        if (!delta) {
            for (float& value : velocity) {
                bool small = std::fabs(value) < 60.0f;
                s.Bool(small);
                s.QFloat(value, small ? 10 : 16, small ? 60.0f : 1024.0f, true);
            }
            for (float& value : angularVelocity) {
                bool small = std::fabs(value) < 0.5f;
                s.Bool(small);
                s.QFloat(value, small ? 14 : 18, small ? 0.5f : 6.0f, true);
            }
        } else if (!skipPosition) {
            s.Bool(noSideways);
            if (noSideways) {
                if constexpr (S::kReading) lateral = {0.0f, 0.0f};
            } else {
                for (int32_t i = 0; i < 2; ++i) {
                    lateral[i] = std::clamp(lateral[i], -100.0f, 100.0f);
                    Changed(s, 3 + i, lateral[i], 16 - 2 * l, 100.0f, true);
                }
            }
            s.Bool(changed[5]);
            if (changed[5]) {
                float shifted = std::clamp(speed + 80.0f, 0.0f, 1024.0f);
                s.QFloat(shifted, 18 - 2 * l, 1024.0f, false);
                if constexpr (S::kReading) speed = shifted - 80.0f;
            }
            for (int32_t i = 0; i < 3; ++i) {
                rates[i] = std::clamp(rates[i], -8.0f, 8.0f);
                Changed(s, 6 + i, rates[i], 15 - 2 * l, 8.0f, true);
            }
        }
        s.Bool(planeFlag);
        if (!skipPosition) {
            controls[0] = std::clamp(controls[0], 0.0f, 1.0f);
            for (int32_t i = 0; i < 5; ++i) {
                s.Bool(changed[9 + i]);
                if (!changed[9 + i]) continue;
                if (i == 0 || i == 4)
                    s.QFloat(controls[i], 7, 1.0f, false, true);
                else
                    s.QFloat(controls[i], 8, 1.0f, true, true);
            }
            for (bool& flag : flags)
                s.Bool(flag);
        }
        if (!delta) {
            s.UInt(state, 3);
            s.Bool(stateFlag);
            if (state == kValueState)
                s.QFloat(stateValue, 10, StateValueRange(), false);
            else if constexpr (S::kReading)
                stateValue = 0.0f;
        } else if constexpr (S::kReading) {
            state = kDeltaState;
            stateFlag = false;
            stateValue = 0.0f;
        }
        if constexpr (S::kWriting) {
            if (record) CommitSends();
        }
    }

    // Full form unless set; set by the writer from the record's countdown.
    bool delta = false;
    // 0 finest to 3 coarsest; only the delta form is coarser than 0.
    uint32_t level = 0;
    // Only in the delta form at level 0.
    bool skipPosition = false;
    cVector3 position;
    std::array<float, 3> orientation{};
    std::array<float, 3> velocity{};
    std::array<float, 3> angularVelocity{};
    // Both lateral values are below 1% of the speed; the receiver takes them as 0.
    bool noSideways = false;
    std::array<float, 2> lateral{};
    float speed = 0.0f;
    std::array<float, 3> rates{};
    bool planeFlag = false;
    std::array<float, 5> controls{};
    std::array<bool, 3> flags{};
    uint32_t state = 0;
    bool stateFlag = false;
    float stateValue = 0.0f;
    // Per delta value (record order): it travels in this message. The receiver applies only these.
    std::array<bool, MPlaneSyncRecord::kValues> changed{};
    // The plane asks for every value to be sent.
    bool forceFull = false;
    // Marks the sender sets beside the wire values; the wire format has no room for them, so a
    // message read from the network has none (a message handed over in this process keeps them).
    // unchanged: the plane's state stood still over the last three messages; falling: the plane
    // falls out of the sky; jumpCount: messages in a row whose position jumped beyond any flight.
    bool unchanged = false;
    bool falling = false;
    int32_t jumpCount = 0;
    // The sender's record; none sends the message's own form and change flags.
    MPlaneSyncRecord* record;

    // Where the range of the state value comes from: the plane tuning registers its source while
    // it exists; without one the range is 1.
    using RangeSource = float (*)();
    static void SetStateValueRangeSource(RangeSource source);

private:
    static float StateValueRange();

    template <class S> void Changed(S& s, int32_t index, float& value, int32_t n, float range, bool isSigned) {
        s.Bool(changed[index]);
        if (changed[index]) s.QFloat(value, n, range, isSigned);
    }

    std::array<float, MPlaneSyncRecord::kValues> DeltaValues() const;
    // The form and the change flags from the record: see PlaneMsgs.cpp.
    void DecideSends();
    void CommitSends();
};

class MPlaneSyncAckMsg : public MMultiMsg {
public:
    // The count has 7 bits.
    static constexpr int32_t kMaxIds = 127;

    MPlaneSyncAckMsg() : MMultiMsg(MT_PLANE_SYNC_ACK) { channel = 0; }
    MULTIMSG_KINDS_OWN(MT_PLANE_SYNC_ACK)
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        int32_t count = static_cast<int32_t>(std::min<size_t>(ids.size(), kMaxIds));
        if (!s.Count(count, 7, kMaxIds, 12)) return;
        if constexpr (S::kReading) ids.assign(static_cast<size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i)
            s.UInt(ids[static_cast<size_t>(i)], 12);
    }
    // Plane ids; the first 127 travel.
    std::vector<uint16_t> ids;
};

class MPlaneChangeStateMsg : public MNetCmdMsg {
public:
    MPlaneChangeStateMsg() : MNetCmdMsg(MT_PLANE_CHANGE_STATE) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_CHANGE_STATE)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(oldState, 3);
        s.UInt(newState, 3);
    }
    uint32_t oldState = 0;
    uint32_t newState = 0;
};

class MPlaneBombTriggerMsg : public MNetCmdMsg {
public:
    MPlaneBombTriggerMsg() : MNetCmdMsg(MT_PLANE_BOMB_TRIGGER) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_BOMB_TRIGGER)
};

class MPlaneTouchdownMsg : public MNetCmdMsg {
public:
    MPlaneTouchdownMsg() : MNetCmdMsg(MT_PLANE_TOUCHDOWN) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_TOUCHDOWN)
};

class MPlaneTakeoffMsg : public MNetCmdMsg {
public:
    MPlaneTakeoffMsg() : MNetCmdMsg(MT_PLANE_TAKEOFF) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_TAKEOFF)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Bool(flag);
    }
    bool flag = false;
};

class MPlaneDisappearMsg : public MNetCmdMsg {
public:
    MPlaneDisappearMsg() : MNetCmdMsg(MT_PLANE_DISAPPEAR) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_DISAPPEAR)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(otherId, 12);
    }
    uint16_t otherId = 0;
};

class MPlaneDeadMeatRotMsg : public MNetCmdMsg {
public:
    MPlaneDeadMeatRotMsg() : MNetCmdMsg(MT_PLANE_DEADMEATROT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_DEADMEATROT)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Float(rotation.x);
        s.Float(rotation.y);
        s.Float(rotation.z);
    }
    cVector3 rotation;
};

class MPlaneControlFactorMsg : public MNetCmdMsg {
public:
    MPlaneControlFactorMsg() : MNetCmdMsg(MT_PLANE_CONTROLFACTOR) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_CONTROLFACTOR)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        for (float& factor : factors)
            s.QFloat(factor, 8, 1.0f, false);
    }
    std::array<float, 3> factors{1.0f, 1.0f, 1.0f};
    // Held by a message built on this machine (local); the wire carries only the three above.
    std::array<float, 4> engineFactors{1.0f, 1.0f, 1.0f, 1.0f};
    bool local = false;
};

class MPlaneHitMsg : public MNetCmdMsg {
public:
    MPlaneHitMsg() : MNetCmdMsg(MT_PLANE_HIT) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_HIT)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.UInt(kind, 3);
        for (float* value : {&point.x, &point.y, &point.z, &direction.x, &direction.y, &direction.z})
            s.Float(*value);
    }
    uint32_t kind = 0;
    cVector3 point;
    cVector3 direction;
};

class MPlanePCmdLastTimeMsg : public MNetCmdMsg {
public:
    MPlanePCmdLastTimeMsg() : MNetCmdMsg(MT_PLANE_PCMDLASTTIME) {}
    MULTIMSG_KINDS(MNetCmdMsg, MT_PLANE_PCMDLASTTIME)
    MULTIMSG_IO {
        MNetCmdMsg::Transfer(s);
        s.Int(value, 4);
        s.Float(time);
    }
    int32_t value = 0;
    float time = 0.0f;
};
