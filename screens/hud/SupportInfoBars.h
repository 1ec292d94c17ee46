#pragma once
// The command-point bars of the support manager's info panel: the light bar (points free), the
// dark bar (points left after the highlighted purchase) and the red bar (points free when they do
// not cover the cost), as widths of the full bar.
#include "core/String.h"

#include <cstdint>

class GSupportInfoBars {
public:
    struct Bars {
        float light = 0.0f, dark = 0.0f, red = 0.0f;
        bool lightShown = false, darkShown = false, redShown = false;
    };
    // At the item level of a spawn group: free against cost, over the capacity. A capacity of 0
    // (no player counted on the side) gives empty bars.
    static Bars ForPurchase(float free, int32_t cost, float capacity, float barWidth);
    // The dark bar alone: the points free, over the capacity.
    static float FreeWidth(float free, float capacity, float barWidth);

    // "ingame.sm_cp|.: <free>" and, with a cost, " / |ingame.sm_cost|.: <cost>"; free is cut to its
    // integer part.
    static cString PointsText(float free);
    static cString PointsAndCostText(float free, int32_t cost);
    static cString StockText(int32_t stock);
    static cString SlotsText(int32_t slots);
};
