#pragma once
// The vehicle value table: the fraction of a target class's hit points that one unit of an attacker
// class with a given equipment destroys (or, against a neutral command building, captures) within
// the active parameter block's "DamageCalcTime". Each key is computed once and kept for the whole
// process; the forced target-weight rules are asked before a value is computed.
#include "core/String.h"

#include <cstdint>
#include <map>
#include <tuple>

class MBulletClass;
class MDeviceClass;
class MVehicleClass;

struct VehicleVsKey {
    const MVehicleClass* attacker = nullptr;
    // 1-based into the attacker's "Equipments"; 0 or below: none.
    int32_t equipment = 0;
    const MVehicleClass* target = nullptr;
    // 1: a neutral target, captured rather than destroyed.
    int32_t neutral = 0;

    bool operator<(const VehicleVsKey& other) const {
        return std::tie(attacker, equipment, target, neutral) <
               std::tie(other.attacker, other.equipment, other.target, other.neutral);
    }
};

using VehicleVsTable = std::map<VehicleVsKey, float>;

// One way a plane can attack, made for one evaluation.
struct AttackOption {
    const MDeviceClass* device = nullptr;
    const MBulletClass* ordnance = nullptr;
    // "divebomb", "levelbomb", "torpedo", "depthcharge", "kamikaze", "rocket", "strafe", "dogfight".
    const char* kind = "";
    float shots = 0.0f;
};

// The memoised value in [0, "MaxTargetKillRatio"] (a forced value is kept as it is). A null class
// gives 0 and stores nothing.
float BuildVehicleVsTable(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target,
                          int32_t neutral);
// The value without the table and without the forced rules.
float ComputeVehicleVsValue(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target,
                            int32_t neutral);
void ClearVehicleVsTable();
const VehicleVsTable& GetVehicleVsTable();
// Stores weight / the target type's unit weight, so that a reader multiplying by that weight gets
// weight back.
void SetVehicleVsValue(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target, int32_t neutral,
                       float weight);
// Computes every key of the classes in use in the current scene: each as attacker with every
// equipment index from 0 to its equipment count, against each with the enemy flag, and also with
// the neutral flag against a command building.
void FillVehicleVsTable();
// The class name, plus " - " and the device class name of the equipment's first item.
cString GetClassEquipmentName(const MVehicleClass* vehicleClass, int32_t equipment);
