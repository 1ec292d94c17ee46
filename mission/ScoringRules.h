#pragma once
// The scoring rules of "Scripts\datatables\Scoring.lua": points for kills, damage and surviving
// units by unit category, the twelve multipliers of the score formulas and the scoring step's
// intervals. The scoring reads them once when the game object is made; they never change afterwards.
#include <cstdint>
#include <map>
#include <vector>

class MScoringRules {
public:
    static constexpr const char* kFileName = "Scripts\\datatables\\Scoring.lua";

    // The multipliers, in the order of the rules.
    enum Multiplier {
        kAllyKill,
        kAllyHit,
        kAllyDamage,
        kNeutralKill,
        kNeutralHit,
        kNeutralDamage,
        kRemaining,
        kCommandMapUsage,
        kSuicide,
        kCommandVienTimeLimit,
        kActionScore,
        kSkirmishScore,
        kMultiplierCount
    };

    // Reads the file's global table "Scoring" (category names without regard to case, unknown
    // ones as "other"); a missing file, table or key leaves its default.
    void Load(const char* fileName = kFileName);
    // The points for a kill of the destroyed category by the killer category, for damage to the
    // target category by the attacker category and for a remaining unit of the category; 0 for an
    // entry the rules do not hold.
    float GetKill(int32_t killer, int32_t destroyed) const;
    float GetDamage(int32_t attacker, int32_t target) const;
    float GetRemaining(int32_t category) const;
    float GetMultiplier(Multiplier which) const { return multipliers[which]; }
    float GetScoreUpdateInterval() const { return scoreUpdateInterval; }
    float GetReCalcInterval() const { return reCalcInterval; }
    // The statistics groups ("StatisticsGroups": a list of lists of missions' statistics numbers):
    // a single-play mission whose number is in a group has an online leaderboard of its own. The
    // index of the first group holding the number, -1 for none.
    int32_t FindStatisticsGroup(int32_t number) const;
    const std::vector<std::vector<int32_t>>& StatisticsGroups() const { return statisticsGroups; }

private:
    std::vector<std::vector<int32_t>> statisticsGroups;
    std::map<int32_t, float> remaining;
    std::map<int32_t, std::map<int32_t, float>> kill;
    std::map<int32_t, std::map<int32_t, float>> damage;
    float multipliers[kMultiplierCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f};
    float scoreUpdateInterval = 1.0f;
    float reCalcInterval = 5.0f;
};
