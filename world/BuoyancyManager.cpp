#include "world/BuoyancyManager.h"

void MBuoyancyManager::Update(float frameTime) {
    updates.Record();
}

void MBuoyancyManager::Step(float dt) {
    steps.Record();
}
