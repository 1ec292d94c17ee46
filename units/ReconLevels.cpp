#include "units/ReconLevels.h"

namespace {

cCallCounter updates;

} // namespace

void UpdateReconLevels(float dt) {
    updates.Record();
}

cCallCounter& ReconLevelUpdates() {
    return updates;
}
