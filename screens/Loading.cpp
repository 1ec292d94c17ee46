#include "screens/Loading.h"

#include "world/LoadingProgress.h"

#include <algorithm>

namespace {

int32_t StepOfScreen(int32_t count, float fraction) {
    GILoading* loading = GILoading::Instance();
    return loading ? loading->ProgressStep(count, fraction) : count;
}

} // namespace

GILoading::GILoading() : GInterface(GIID_LOADING) {
    SetLoadingProgressHook(&StepOfScreen);
}

GILoading::~GILoading() {
    if (GetLoadingProgressHook() == &StepOfScreen) SetLoadingProgressHook(nullptr);
}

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
