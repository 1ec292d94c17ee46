#include "world/entity/TargetingRules.h"

namespace {

cTargetingRules::PeriscopeLevelFn periscopeLevelCall = nullptr;
cTargetingRules::ObjectiveTestFn objectiveTestCall = nullptr;

} // namespace

void cTargetingRules::Register(PeriscopeLevelFn periscopeLevel, ObjectiveTestFn objectiveTest) {
    periscopeLevelCall = periscopeLevel;
    objectiveTestCall = objectiveTest;
}

float cTargetingRules::SubmarinePeriscopeLevel() {
    return periscopeLevelCall ? periscopeLevelCall() : 0.0f;
}

bool cTargetingRules::IsObjectiveEntity(const SEntity* entity, int32_t playerSlot) {
    return objectiveTestCall && objectiveTestCall(entity, playerSlot);
}
