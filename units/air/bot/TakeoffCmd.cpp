#include "units/air/bot/TakeoffCmd.h"

#include "units/Plane.h"
#include "units/classes/PlaneClass.h"

TakeoffCmd::TakeoffCmd(MPilotBot* bot, bool prepared)
    : PilotBotCmd(bot, PilotCmdType::kTakeoff), prepared(prepared),
      startHeight(plane ? plane->GetWorldPosition().y : 0.0f) {}

void TakeoffCmd::Update(float dt) {
    if (!plane) return;
    const MPlaneClass* cls = plane->Class();
    controls.SetThrottle(1.0f);
    controls.SetBank(0.0f);
    const bool liftOff = cls && plane->Dynamics().speed >= cls->stallSpd;
    controls.SetClimbAngle(liftOff ? kClimbAngle : 0.0f);
    if (plane->State() == PlaneState::kFlying && plane->GetWorldPosition().y > startHeight + kClearHeight) Remove();
}
