#include "screens/Loading.h"

#include <algorithm>

void GILoading::ShowMode(const char* name) {
    mode = name;
    fraction = 0.0f;
    ++timesShown;
    Show();
}

void GILoading::Progress(float value) {
    fraction = std::max(fraction, value);
}

GILoading* GetLoadingScreen() {
    return GILoading::GetOrCreate();
}

int32_t GILoading::ProgressStep(int32_t count, float value) {
    stepCount = count;
    stepFraction = value;
    return count;
}

int32_t LoadingProgressStep(int32_t count, float fraction) {
    GILoading* loading = GILoading::Instance();
    return loading ? loading->ProgressStep(count, fraction) : count;
}
