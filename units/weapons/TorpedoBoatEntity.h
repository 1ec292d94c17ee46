#pragma once
// The torpedo boat (type 14, unit category 2): a small fast ship with a short burst of extra speed,
// the turbo, which its class sizes (seconds of it, its strength, the time it takes to recharge).
// Its hull banks into its turns.
#include "units/naval/Ship.h"

class MTorpedoBoatEntity : public MShip {
public:
    static constexpr int32_t kTypeCode = 14;
    static constexpr int32_t kCategory = 2;
    // Faster than this along its keel (m/s) the boat counts as under way ahead.
    static constexpr float kMovingForwardSpeed = 3.0f;
    // The bit of the unit's player command mask that lets it keep station in a formation.
    static constexpr int32_t kFormationCommandBit = 4;

    explicit MTorpedoBoatEntity(bool lowRange = true, int32_t wantedId = 0) : MShip(kTypeCode, lowRange, wantedId) {}

    int32_t GetCategory() const override { return kCategory; }
    // The ship's activation; then, with the mission's boat formations switched off, the unit loses
    // its formation command (sent to every machine), and the turbo starts full and off.
    void Activate() override;
    bool IsMovingForward() const { return GetForwardSpeed() > kMovingForwardSpeed; }

    // While the helm asks for the boost and turbo is left, the boat runs at its class's turbo
    // strength times its top speed and the turbo burns; without the request it recharges up to
    // its full time (over the class's recharging time from empty).
    float BoostSpeedOrder(float speedOrder, float dt) override;

    // Seconds of turbo left, and whether it burns.
    float turboLeft = 0.0f;
    bool turbo = false;
};
