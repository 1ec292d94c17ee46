#pragma once
// The tuning shared by every command building: how its hit points, armour and repair speed grow
// with its level (0 Basic .. 3 Expert), how long a building that went neutral cannot be hurt, and
// how fast the guns of the installations it repairs come back. Read once from the table
// "CommandBuildingGlobals" of "Scripts\datatables\CommandBuildingGlobals.lua" (in a private script
// state, after "Scripts\global\luaQK_init.lua") when GetCommandBuildingGlobals makes it; the
// factors are percentages in the table. A missing file, table or key reads as 0.
#include "core/Singleton.h"

#include <array>
#include <cstdint>

class MCommandBuildingGlobals : public cSingleton<MCommandBuildingGlobals> {
public:
    static constexpr const char* kInitFile = "Scripts\\global\\luaQK_init.lua";
    static constexpr const char* kFileName = "Scripts\\datatables\\CommandBuildingGlobals.lua";
    static constexpr int32_t kLevels = 4;

    MCommandBuildingGlobals() { Load(); }
    // Reads the table; a second call reads nothing.
    void Load();

    // The factors of a level; 0 for a level outside 0..3 (4 is an unlock request, never a level).
    float HpFactor(int32_t level) const { return At(hpFactor, level); }
    float ArmourFactor(int32_t level) const { return At(armourFactor, level); }
    float RepairFactor(int32_t level) const { return At(repairFactor, level); }

    std::array<float, kLevels> hpFactor{};
    std::array<float, kLevels> armourFactor{};
    std::array<float, kLevels> repairFactor{};
    float multiInvincibleTime = 0.0f;
    float singleInvincibleTime = 0.0f;
    float gunRepairTime = 0.0f;
    bool loaded = false;

private:
    static float At(const std::array<float, kLevels>& values, int32_t level) {
        return level >= 0 && level < kLevels ? values[static_cast<size_t>(level)] : 0.0f;
    }
};

MCommandBuildingGlobals* GetCommandBuildingGlobals();
// Deletes the set so that the next request reads the table again.
void DestroyCommandBuildingGlobals();
