#include "world/update/ReconStep.h"

namespace {

cReconStep::TickFn tickCall = nullptr;
cReconStep::UpdateNowFn updateNowCall = nullptr;

} // namespace

void cReconStep::Register(TickFn tick, UpdateNowFn updateNow) {
    tickCall = tick;
    updateNowCall = updateNow;
}

void cReconStep::Tick(float dt) {
    if (tickCall) tickCall(dt);
}

void cReconStep::UpdateNow() {
    if (updateNowCall) updateNowCall();
}
