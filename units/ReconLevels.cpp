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

void RefreshReconLevelsNow() {
    static cCallCounter& refreshes = ReconLevelRefreshes();
    refreshes.Record();
}

cCallCounter& ReconLevelRefreshes() {
    static cCallCounter refreshes;
    return refreshes;
}
