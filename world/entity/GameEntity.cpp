#include "world/entity/GameEntity.h"

void SGameEntity::UpdateThinkTimers(float dt) {
    thinkTimerPasses.Record();
}
