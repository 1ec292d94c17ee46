#include "units/air/bot/PilotBotCmd.h"

#include "units/PlaneSquadron.h"

#include <algorithm>

void PilotSetpoints::SetThrust(float t) {
    speedHold = false;
    power = std::clamp(t, 0.0f, 1.0f);
    airBrake = std::clamp(-t, 0.0f, 1.0f);
}

bool PilotBotCmd::IsSquadronLeader() const {
    return !squadron || squadron->Leader() == plane;
}
