#include "environment/particles/ParticleDebugSwitches.h"

cParticleDebugSwitches* GetParticleDebugSwitches() {
    return cParticleDebugSwitches::GetOrCreate();
}
