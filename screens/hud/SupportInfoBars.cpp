#include "screens/hud/SupportInfoBars.h"

#include <string>

GSupportInfoBars::Bars GSupportInfoBars::ForPurchase(float free, int32_t cost, float capacity, float barWidth) {
    Bars bars;
    const float scale = capacity > 0.0f ? barWidth / capacity : 0.0f;
    if (free >= static_cast<float>(cost)) {
        bars.light = free * scale;
        bars.dark = (free - static_cast<float>(cost)) * scale;
        bars.lightShown = bars.darkShown = true;
    } else {
        bars.red = free * scale;
        bars.redShown = true;
    }
    return bars;
}

float GSupportInfoBars::FreeWidth(float free, float capacity, float barWidth) {
    return capacity > 0.0f ? barWidth * free / capacity : 0.0f;
}

namespace {

std::string Whole(float value) {
    return std::to_string(static_cast<long long>(value));
}

} // namespace

cString GSupportInfoBars::PointsText(float free) {
    return cString(("ingame.sm_cp|.: " + Whole(free)).c_str());
}

cString GSupportInfoBars::PointsAndCostText(float free, int32_t cost) {
    return cString(("ingame.sm_cp|.: " + Whole(free) + " / |ingame.sm_cost|.: " + std::to_string(cost)).c_str());
}

cString GSupportInfoBars::StockText(int32_t stock) {
    return cString(("ingame.sm_stock|.: " + std::to_string(stock)).c_str());
}

cString GSupportInfoBars::SlotsText(int32_t slots) {
    return cString(("ingame.sm_slots|.: " + std::to_string(slots)).c_str());
}
