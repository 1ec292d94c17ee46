#pragma once
// Minimal: the weapon director of a unit does nothing yet beyond keeping the crew skill it is
// handed; planes with turret guns and ships make and keep it so that its place in their set-up is
// there. It is a bot without a class, stepped (once it does something) by its unit.
#include "units/Bot.h"

#include <cstdint>

class MVehicle;

class MUnitHelperBot : public MBot {
public:
    // Takes the unit's skill level.
    explicit MUnitHelperBot(MVehicle* owner);
    void Update(float) override {}
    void SetSkillLevel(int32_t value) { SetLevel(value); }
    int32_t SkillLevel() const { return level; }
    MVehicle* Unit() const { return unit; }

private:
    MVehicle* unit;
};
