#include "world/update/StepJobs.h"

#include "world/update/PriorityList.h"
#include "world/update/WorldClock.h"
#include "world/entity/Entity.h"

namespace {

cPriorityList* Node(uintptr_t argument) {
    return reinterpret_cast<cPriorityList*>(argument);
}

} // namespace

void cStepJob::Run(uintptr_t argument) {
    cPriorityList* node = Node(argument);
    node->Advance(WorldClock::kStep);
    node->AfterAdvance();
    if (SEntity* owner = node->Owner()) {
        owner->UpdateWorldMatrix();
        owner->GetInverseWorldMatrix();
    }
}

void cCallbackJob::Run(uintptr_t argument) {
    Node(argument)->RunCallbacks(WorldClock::kStep);
}

void cLateStepJob::Run(uintptr_t argument) {
    cPriorityList* node = Node(argument);
    node->AdvanceLate(WorldClock::kStep);
    if (SEntity* owner = node->Owner()) owner->UpdateWorldMatrix();
}

void cInterpolateJob::Run(uintptr_t argument) {
    Node(argument)->Advance(remainder);
}
