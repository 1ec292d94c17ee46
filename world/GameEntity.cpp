#include "world/GameEntity.h"

void SGameEntity::UpdateThinkTimers(float dt) {
    thinkTimerPasses.Record();
}
