#include "units/weapons/SkillLevels.h"

namespace {

constexpr const char* kNames[] = {"stun", "normal_sp", "veteran_sp", "normal_mp", "veteran_mp", "elite"};

} // namespace

const char* GetSkillLevelName(int32_t level) {
    return level >= 0 && level < 6 ? kNames[level] : nullptr;
}

int32_t CrewLevelToSkillLevel(int32_t crewLevel, bool multiplayer) {
    static constexpr int32_t kSingle[] = {SkillLevel::kStun, SkillLevel::kNormalSP, SkillLevel::kVeteranSP,
                                          SkillLevel::kElite};
    static constexpr int32_t kMulti[] = {SkillLevel::kNormalSP, SkillLevel::kNormalMP, SkillLevel::kVeteranMP,
                                         SkillLevel::kElite};
    if (crewLevel < 0 || crewLevel > 3) return SkillLevel::kNormalSP;
    return multiplayer ? kMulti[crewLevel] : kSingle[crewLevel];
}

int32_t SkillLevelToCrewLevel(int32_t skillLevel, bool multiplayer) {
    static constexpr int32_t kSingle[] = {0, 1, 2, 2, 3, 3};
    static constexpr int32_t kMulti[] = {0, 0, 1, 1, 2, 3};
    if (skillLevel < 0 || skillLevel > 5) return 1;
    return multiplayer ? kMulti[skillLevel] : kSingle[skillLevel];
}
