#pragma once
// The cruiser: a ship of type code 10 (category 4) that also joins the world's list of cruisers.
#include "units/naval/Ship.h"

class MCruiser : public MShip {
public:
    static constexpr int32_t kTypeCode = 10;

    explicit MCruiser(bool lowRange = true, int32_t wantedId = 0) : MShip(lowRange, wantedId) {
        SetTypeCode(kTypeCode);
    }

    // True for 0, 1, 2, 4, 5, 6 and 10 and for the entity's own code.
    bool IsType(int32_t code) const override;
    int32_t GetCategory() const override { return 4; }
    // The game entity's list, then the lists of 2, 4, 5, 6 and 10, in this order.
    void JoinWorldList() override;
    // The ship's lists, then the list of 10.
    void LeaveWorldList() override;
};
