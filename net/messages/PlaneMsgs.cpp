#include "net/messages/PlaneMsgs.h"

MULTIMSG_DEFINE_IO(MPlaneSquadronAttackRunMsg)
MULTIMSG_DEFINE_IO(MPlaneSquadronSetLeaderMsg)
MULTIMSG_DEFINE_IO(MPlaneSyncMsg)
MULTIMSG_DEFINE_IO(MPlaneSyncAckMsg)
MULTIMSG_DEFINE_IO(MPlaneChangeStateMsg)
MULTIMSG_DEFINE_IO(MPlaneTakeoffMsg)
MULTIMSG_DEFINE_IO(MPlaneDisappearMsg)
MULTIMSG_DEFINE_IO(MPlaneDeadMeatRotMsg)
MULTIMSG_DEFINE_IO(MPlaneControlFactorMsg)
MULTIMSG_DEFINE_IO(MPlaneHitMsg)
MULTIMSG_DEFINE_IO(MPlanePCmdLastTimeMsg)

namespace {

// A value counts as changed beyond these differences from its last-sent value.
constexpr std::array<float, MPlaneSyncRecord::kValues> kThresholds = {
    0.0005f, 0.0005f, 0.0005f, 0.05f, 0.05f, 0.1f, 0.0005f, 0.0005f, 0.0005f, 0.08f, 0.08f, 0.08f, 0.08f, 0.08f};
// An unchanged value is sent again after this many messages without it.
constexpr std::array<int32_t, MPlaneSyncRecord::kValues> kResendPeriods = {16, 16, 16, 16, 16, 16, 12,
                                                                           12, 12, 20, 20, 20, 20, 20};

MPlaneSyncMsg::RangeSource stateValueRangeSource = nullptr;

} // namespace

void MPlaneSyncMsg::SetStateValueRangeSource(RangeSource source) {
    stateValueRangeSource = source;
}

float MPlaneSyncMsg::StateValueRange() {
    return stateValueRangeSource ? stateValueRangeSource() : 1.0f;
}

std::array<float, MPlaneSyncRecord::kValues> MPlaneSyncMsg::DeltaValues() const {
    return {orientation[0], orientation[1], orientation[2], lateral[0],  lateral[1],  speed,       rates[0],
            rates[1],       rates[2],       controls[0],    controls[1], controls[2], controls[3], controls[4]};
}

// A plane whose state is not 7 sends five full states before the delta form; at level 0, on
// channel 1 or when the plane forces it every value is sent, else the changed ones and those due.
void MPlaneSyncMsg::DecideSends() {
    if (state != kDeltaState) record->fullCountdown = MPlaneSyncRecord::kFullStates;
    delta = record->fullCountdown == 0;
    if (!delta) {
        level = 0;
        skipPosition = false;
    }
    const bool sendAll = level == 0 || channel == 1 || forceFull;
    const std::array<float, MPlaneSyncRecord::kValues> values = DeltaValues();
    for (int32_t i = 0; i < MPlaneSyncRecord::kValues; ++i) {
        const bool differs = std::fabs(values[i] - record->lastSent[i]) > kThresholds[i];
        changed[i] = sendAll || differs || record->sinceSent[i] + 1 >= kResendPeriods[i];
    }
    const float sideways = 0.01f * std::fabs(speed);
    noSideways = std::fabs(lateral[0]) < sideways && std::fabs(lateral[1]) < sideways;
}

void MPlaneSyncMsg::CommitSends() {
    const std::array<float, MPlaneSyncRecord::kValues> values = DeltaValues();
    for (int32_t i = 0; i < MPlaneSyncRecord::kValues; ++i) {
        // The full form carries the whole state; the delta form the values behind set change bits.
        bool sent = !delta;
        if (delta && !skipPosition) sent = changed[i] && !(noSideways && (i == 3 || i == 4));
        if (sent) {
            record->lastSent[i] = values[i];
            record->sinceSent[i] = 0;
        } else {
            ++record->sinceSent[i];
        }
    }
    if (record->fullCountdown > 0) --record->fullCountdown;
}
