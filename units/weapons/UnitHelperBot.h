#pragma once
// Minimal: the gunners' bot of a unit does nothing yet beyond keeping the crew skill it is handed;
// planes with turret guns and ships make and keep it so that its place in their set-up is there.
#include <cstdint>

class MVehicle;

class MUnitHelperBot {
public:
    explicit MUnitHelperBot(MVehicle* owner) : unit(owner) {}
    void Update(float) {}
    void SetSkillLevel(int32_t level) { skillLevel = level; }
    int32_t SkillLevel() const { return skillLevel; }
    MVehicle* Unit() const { return unit; }

private:
    MVehicle* unit;
    int32_t skillLevel = 1;
};
