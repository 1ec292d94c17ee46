#include "units/air/bot/LeaveAloneCmd.h"

#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"

#include <algorithm>

namespace {

constexpr int32_t kStateOnWater = 6;
constexpr int32_t kStateFlying = 7;

} // namespace

const PilotBotCmdFactory LeaveAloneCmd::factory{"LeaveAloneCmd", &LoadPilotBotCmd<LeaveAloneCmd>};

LeaveAloneCmd::LeaveAloneCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition)
    : ConditionedCmd(bot, std::move(condition)) {}

LeaveAloneCmd::LeaveAloneCmd(MPilotBot* bot, cPropertyVisitor& reader) : ConditionedCmd(bot, reader) {}

void LeaveAloneCmd::OnActivate() {
    count = 0;
    // The hold starts a fresh decision clock; ordnance that was about to be forced out stays, and
    // the squadron's leader drops nothing with the others while the player takes over.
    if (MPilotBot* owner = Bot()) owner->SetDecisionClock(0.0f);
    if (MPlaneSquadron* squadron = Squadron()) squadron->CancelLeaderAutoDrop();
    if (plane) plane->forcedDrop = 0;
}

void LeaveAloneCmd::LeaveState() {
    count = 0;
    // The leader drops with the others again while enough of the squadron still carries a load.
    if (MPlaneSquadron* squadron = Squadron()) squadron->RestoreLeaderAutoDrop();
    PilotBotCmd::LeaveState();
}

std::string LeaveAloneCmd::GetDebugText() const {
    return PilotBotCmd::GetDebugText() + "leavealone";
}

void LeaveAloneCmd::Update(float) {
    if (plane) {
        const int32_t state = plane->State();
        float power = plane->pwrInput;
        bool hold = true;
        if (state == kStateFlying)
            power = std::max(power, GetPlaneGlobals()->pilot.general.leaveAlonePwr);
        else if (state == kStateOnWater)
            power = power < 0.5f ? 0.0f : 1.0f;
        else
            hold = false;
        if (hold) {
            controls.SetBank(0.0f);
            controls.SetNosePitch(0.0f);
            controls.SetThrottle(power);
            controls.SetYaw(0.0f);
        }
    }
    if (TestCondition()) return;
    MPlaneSquadron* own = Squadron();
    if (own && own->IndexOfPlane(plane) != 0) {
        ++count;
    } else {
        count = 0;
        if (MPilotBot* owner = Bot()) owner->SetDecisionClock(0.0f);
    }
}
