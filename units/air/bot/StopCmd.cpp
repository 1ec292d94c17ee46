#include "units/air/bot/StopCmd.h"

#include "units/GameUnit.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/bot/ConditionedCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"

const PilotBotCmdFactory StopCmd::factory{"StopCmd", &LoadPilotBotCmd<StopCmd>};

StopCmd::StopCmd(MPilotBot* bot) : PilotBotCmd(bot, ConditionedCmd::kTypeId) {}

StopCmd::StopCmd(MPilotBot* bot, cPropertyVisitor& reader) : PilotBotCmd(bot, reader, ConditionedCmd::kTypeId) {}

int32_t StopCmd::MatchesOrder() const {
    MSquadronGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (!unit) return 2;
    return unit->GetCurrentOrder() == &g_orderKinds.stop ? 1 : 0;
}

void StopCmd::Update(float dt) {
    controls.SetThrottle(-1.0f);
    controls.SetYaw(0.0f);
    controls.SetPitch(0.0f);
    controls.SetRoll(0.0f);
}
