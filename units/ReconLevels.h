#pragma once
// Minimal: the world step's recon update and the forced refresh only count their calls; the
// party recon records and their levels are not there yet.
//
// The recon levels of the three parties, refreshed on a 3 s timer of world time.
#include "core/helpers/CallCounter.h"

// Counts the refresh timer down by dt and refreshes the parties' recon levels when it runs out.
void UpdateReconLevels(float dt);

// Refreshes the recon levels at once (the periodic update runs now).
void RefreshReconLevelsNow();
cCallCounter& ReconLevelRefreshes();

// The calls of UpdateReconLevels.
cCallCounter& ReconLevelUpdates();
