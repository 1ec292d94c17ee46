#pragma once
// How much a power-up would help: the rating of its multipliers on the units it applies to, summed
// for a player or a party, and the strength of the unit a support power-up brings against a group.
#include <cstdint>

class AiGroup;
class MPowerupClass;
class SEntity;

// The sum of what each multiplier other than 1 changes (its sign turned for a power-up aimed at
// enemies), weighed for the unit, times the unit's target weight.
float GetPowerupUnitValue(SEntity* unit, const MPowerupClass& powerup);
// 0.25 x the unit values of the slot's units that the power-up applies to.
float GetPowerupPlayerValue(int32_t playerSlot, const MPowerupClass& powerup);
// 0.125 x the unit values of the party's units that the power-up applies to.
float GetPowerupPartyValue(int32_t party, const MPowerupClass& powerup);
// The group value of the unit the power-up brings for the group's side against the group.
float GetPowerupUnitVsGroup(const AiGroup& group, const MPowerupClass& powerup);
