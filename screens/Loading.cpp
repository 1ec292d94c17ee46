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
