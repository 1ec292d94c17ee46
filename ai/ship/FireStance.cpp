#include "ai/ship/FireStance.h"

#include "ai/AiGroup.h"
#include "world/entity/Entity.h"

bool FireStance::IsAcceptable(const SEntity* target) {
    return target && !(target->aiGroup && target->aiGroup->excludedFromAttack);
}
