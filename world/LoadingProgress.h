#pragma once
// The steps of the long loading jobs (the scene file, the entities' first phases, the mission's
// precache) are shown by the loading screen, which sits above the world: the screen registers its
// receiver here while it exists, and the jobs report through LoadingProgressStep.
#include <cstdint>

// (step count, fraction 0 to 1 within the step) -> the count the receiver keeps.
using LoadingProgressHook = int32_t (*)(int32_t count, float fraction);

// Registers the receiver (null when it goes).
void SetLoadingProgressHook(LoadingProgressHook hook);
LoadingProgressHook GetLoadingProgressHook();
// Hands a loading step to the registered receiver and returns its answer; without one the count
// comes back unchanged.
int32_t LoadingProgressStep(int32_t count, float fraction);
