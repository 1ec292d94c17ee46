#include "environment/EffectWorld.h"

namespace {

cEffectWorld* current = nullptr;

} // namespace

cEffectWorld* cEffectWorld::Current() {
    return current;
}

void cEffectWorld::SetCurrent(cEffectWorld* world) {
    current = world;
}
