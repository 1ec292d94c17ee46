#include "units/air/bot/PilotBotCmdFactory.h"

#include "units/air/bot/BarrelRollCmd.h"
#include "units/air/bot/CloseToShipCmd.h"
#include "units/air/bot/DepthChargeCmd.h"
#include "units/air/bot/DogfightCmd.h"
#include "units/air/bot/DropKamikazeCmd.h"
#include "units/air/bot/FlikFlakCmd.h"
#include "units/air/bot/GainAltitudeCmd.h"
#include "units/air/bot/ImmelmannCmd.h"
#include "units/air/bot/LandCmd.h"
#include "units/air/bot/LeaveAloneCmd.h"
#include "units/air/bot/LevelBombCmd.h"
#include "units/air/bot/MoveOnPathCmd.h"
#include "units/air/bot/MoveToCmd.h"
#include "units/air/bot/SplitSCmd.h"
#include "units/air/bot/StopCmd.h"
#include "units/air/bot/TightTurnCmd.h"

#include <strings.h>

const PilotBotCmdFactory* PilotBotCmdFactory::Find(const char* name) {
    // Every saveable command class, the last registered first. The attacks without a node
    // (dive bomb, strafe, torpedo, rocket, kamikaze), retreat, take-off, pull-up and the
    // conditioned figures are left out of a saved stack.
    static const PilotBotCmdFactory* const nodes[] = {
        &MoveToCmd::factory,       &MoveOnPathCmd::factory, &StopCmd::factory,      &ImmelmannCmd::factory,
        &GainAltitudeCmd::factory, &FlikFlakCmd::factory,   &TightTurnCmd::factory, &LeaveAloneCmd::factory,
        &SplitSCmd::factory,       &BarrelRollCmd::factory, &LandCmd::factory,      &CloseToShipCmd::factory,
        &DepthChargeCmd::factory, &DogfightCmd::factory,
        &DropKamikazeCmd::factory, &LevelBombCmd::factory,
    };
    if (!name) name = "";
    for (const PilotBotCmdFactory* node : nodes)
        if (strcasecmp(node->Name(), name) == 0) return node;
    return nullptr;
}
