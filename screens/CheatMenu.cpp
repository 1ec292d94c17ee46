#include "screens/CheatMenu.h"

#include "environment/particles/ParticleSystem.h"

void GICheatMenu::Create() {
    GInterface::Create();
    cParticleDebugSwitches::drawBounds = false;
}
