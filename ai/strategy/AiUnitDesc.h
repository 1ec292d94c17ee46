#pragma once
// The value record of one unit or one candidate class, and how the strategic AI rates records
// against each other: class value x random factors x target weight x distance multiplier, and a
// group of attackers against a group of targets with the "ComposeGroup_" sums, maxima and penalties.
#include <cstdint>
#include <string>
#include <vector>

class MVehicleClass;
class SEntity;

struct AiUnitDesc {
    const MVehicleClass* vehicleClass = nullptr;
    float x = 0.0f;
    float z = 0.0f;
    bool hasPosition = false;
    int32_t equipment = 0;
    // The unit-type weight times the hint weight.
    float weight = 0.0f;
    float randomFactor = 1.0f;
    int32_t neutral = 0;
};

// The parts of one attacker-against-target value.
struct AiValueDetails {
    float fixWeight = 0.0f;
    float rnd = 1.0f;
    float distMul = 1.0f;
    float targetWeight = 0.0f;
};

// Fills a record; a negative random factor is drawn between the block's "ValueRandomMul" values.
void SetAiUnitDesc(AiUnitDesc& desc, const MVehicleClass* vehicleClass, int32_t equipment, float weight,
                   int32_t neutral, float randomFactor, bool hasPosition, float x, float z);
// The record of a unit in the world; armedQuery asks the plane whether it is armed for the
// equipment to count.
AiUnitDesc MakeAiUnitDesc(SEntity* unit, int32_t armedQuery);

// The hint weights scripts set on single units: one global map and one per player slot 0..7; a
// missing entry counts 1. The current AI player slot selects the per-player map.
float GetHintWeight(const SEntity* unit);
void SetHintWeight(const SEntity* unit, float weight);
// False (nothing set) for a slot outside 0..7.
bool SetPlayerHintWeight(const SEntity* unit, int32_t slot, float weight);
void ClearHintWeights();
void SetCurrentAiPlayerSlot(int32_t slot);
int32_t GetCurrentAiPlayerSlot();
float GetUnitTargetWeight(const SEntity* unit);

float UnitVsUnitValue(const AiUnitDesc& attacker, const AiUnitDesc& target, AiValueDetails* details, bool randomized);
// The value scaled down with the travel time beyond the arrival distance of ship and plane
// attackers; distance < 0 takes the records' positions.
float UnitVsUnitValueAtDistance(const AiUnitDesc& attacker, const AiUnitDesc& target, float distance,
                                AiValueDetails* details, bool randomized);
// The value of a group of attackers against a group of targets, never below 0. With scaleExisting
// only the last attacker (the candidate) is randomised; the others are scaled by existingMul (at
// least 0.001). text, when given, receives the developer trace of the sum.
float GroupTargetValue(const std::vector<AiUnitDesc>& attackers, const std::vector<AiUnitDesc>& targets,
                       bool withPenalties, float distance, std::string* text, bool scaleExisting, float existingMul);
// The smallest "MaxSpeed" (ships) or "MaxSpd" (planes) of the records' classes; other classes 0;
// 1e10 for none.
float GetSlowestSpeed(const std::vector<AiUnitDesc>& descs);
// UnitVsUnitValue of the two units' records (armed query 1).
float EntityVsEntityValue(SEntity* attacker, SEntity* target, AiValueDetails* details, bool randomized);
// How much the attacker should prefer the target: its stable class value, x 10 for an objective of
// the attacker's side, x (2 - the target's hit-point fraction), x 0.1 for a command building and
// x 0.01 for another land fort, airfield or shipyard.
float AttackPriority(SEntity* attacker, SEntity* target);
// The speed a class travels at: "MaxSpeed" of a ship, "MaxSpd" of a plane, else 0.
float GetClassSpeed(const MVehicleClass* vehicleClass);
