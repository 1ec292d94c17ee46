#pragma once
// The six skill levels of a unit's bots and the crew levels (0..3) that scripts and scenes speak of.
// Two levels exist in a single-play and a multiplayer variant, so the conversions depend on
// whether a multiplayer game runs.
#include <cstdint>

namespace SkillLevel {
constexpr int32_t kStun = 0;
constexpr int32_t kNormalSP = 1;
constexpr int32_t kVeteranSP = 2;
constexpr int32_t kNormalMP = 3;
constexpr int32_t kVeteranMP = 4;
constexpr int32_t kElite = 5;
} // namespace SkillLevel

// "stun" ... "elite"; null for any other level.
const char* GetSkillLevelName(int32_t level);
// Crew level 0..3 to skill level; any other crew level gives "normal_sp".
int32_t CrewLevelToSkillLevel(int32_t crewLevel, bool multiplayer);
// The inverse for the levels of the current mode; a level of the other mode reads one higher.
int32_t SkillLevelToCrewLevel(int32_t skillLevel, bool multiplayer);
