#include "units/HudTarget.h"

namespace {

HudTargetQuery g_query = nullptr;

} // namespace

void SetHudTargetQuery(HudTargetQuery query) {
    g_query = query;
}

bool HudHasTarget() {
    return g_query && g_query();
}
