#pragma once
// What the two kinds of game controller share: the key ranges (0 to 59 buttons and hat directions,
// 60 to 89 axes, with 60/61 and 62/63 the two sticks) and the vibration state, the effects handed
// to the controller and the strengths last sent to its two motors (Vibration.h runs them).
#include "media/InputDevice.h"
#include "media/VibrationEffect.h"

#include <map>
#include <memory>

class cGameController : public cInputDevice {
public:
    int32_t GetKind() const override { return kController; }
    std::string GetName() const override { return "GameController"; }
    bool AnyDown() const override;
    bool AnyButtonDown() const override;
    int32_t GetMostActiveKey() const override { return StrongestKey(0, 89); }

    // The effects by handle, in ascending handle order.
    std::map<int32_t, std::unique_ptr<cVibrationEffect>> effects;
    // The strengths last sent to motors 0 and 1.
    float motorLevels[2] = {};
};
