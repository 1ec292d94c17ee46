#pragma once
// The world's sea as the flight model sees it: the water environment's height and normal, calm
// water at height 0 while the world has none.
#include "units/air/PlaneDynamics.h"

class MPlaneWorldWater final : public MPlaneWaterQuery {
public:
    float Height(float x, float z) const override;
    cVector3 Normal(float x, float z) const override;
};
