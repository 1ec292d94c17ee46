#include "units/air/bot/PilotBotCmdFactory.h"

#include "units/air/bot/BarrelRollCmd.h"
#include "units/air/bot/FlikFlakCmd.h"
#include "units/air/bot/GainAltitudeCmd.h"
#include "units/air/bot/ImmelmannCmd.h"
#include "units/air/bot/LeaveAloneCmd.h"
#include "units/air/bot/MoveOnPathCmd.h"
#include "units/air/bot/MoveToCmd.h"
#include "units/air/bot/SplitSCmd.h"
#include "units/air/bot/StopCmd.h"
#include "units/air/bot/TightTurnCmd.h"

#include <strings.h>

const PilotBotCmdFactory* PilotBotCmdFactory::Find(const char* name) {
    // Every saveable command class, the last registered first.
    static const PilotBotCmdFactory* const nodes[] = {
        &StopCmd::factory,       &ImmelmannCmd::factory,  &GainAltitudeCmd::factory, &FlikFlakCmd::factory,
        &TightTurnCmd::factory,  &BarrelRollCmd::factory, &SplitSCmd::factory,       &MoveToCmd::factory,
        &MoveOnPathCmd::factory, &LeaveAloneCmd::factory,
    };
    if (!name) name = "";
    for (const PilotBotCmdFactory* node : nodes)
        if (strcasecmp(node->Name(), name) == 0) return node;
    return nullptr;
}
