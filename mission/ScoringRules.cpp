#include "mission/ScoringRules.h"

#include "core/String.h"
#include "mission/ScoreRecord.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kMultiplierKeys[MScoringRules::kMultiplierCount] = {
    "AllyKillMultiplier",   "AllyHitMultiplier",       "AllyDamageMultiplier",  "NeutralKillMultiplier",
    "NeutralHitMultiplier", "NeutralDamageMultiplier", "RemainingMultiplier",   "CommandMapUsageMultiplier",
    "SuicideMultiplier",    "CommandVienTimeLimit",    "ActionScoreMultiplier", "SkirmishScoreMultiplier"};

// category name -> number, for every string key of the table.
void ReadCategoryRules(const cScriptValue& table, std::map<int32_t, float>& rules) {
    if (!table.IsTable()) return;
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value))
        if (key.IsString() && value.IsNumber()) rules[ScoreCategoryFromName(key.ToString())] = value.ToFloat();
}

void ReadPairRules(const cScriptValue& table, std::map<int32_t, std::map<int32_t, float>>& rules) {
    if (!table.IsTable()) return;
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value))
        if (key.IsString()) ReadCategoryRules(value, rules[ScoreCategoryFromName(key.ToString())]);
}

float Lookup(const std::map<int32_t, float>& rules, int32_t category) {
    const auto found = rules.find(category);
    return found != rules.end() ? found->second : 0.0f;
}

// The groups in list order, each with its whole numbers in list order; anything else in the
// table is skipped.
void ReadStatisticsGroups(const cScriptValue& table, std::vector<std::vector<int32_t>>& groups) {
    if (!table.IsTable()) return;
    for (int32_t n = 1;; ++n) {
        const cScriptValue group = table.At(n);
        if (!group.IsTable()) break;
        std::vector<int32_t>& numbers = groups.emplace_back();
        for (int32_t i = 1;; ++i) {
            const cScriptValue number = group.At(i);
            if (!number.IsNumber()) break;
            int32_t whole = 0;
            if (number.GetWholeNumber(whole)) numbers.push_back(whole);
        }
    }
}

} // namespace

void MScoringRules::Load(const char* fileName) {
    *this = MScoringRules();
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(cString(fileName), false);
    const cScriptValue table = context.Globals().Field("Scoring");
    if (!table.IsTable()) return;
    ReadPairRules(table.Field("kill"), kill);
    ReadCategoryRules(table.Field("remaining"), remaining);
    ReadPairRules(table.Field("damage"), damage);
    for (int32_t i = 0; i < kMultiplierCount; ++i) {
        const cScriptValue value = table.Field(kMultiplierKeys[i]);
        if (value.IsNumber()) multipliers[i] = value.ToFloat();
    }
    const cScriptValue update = table.Field("InGameScoreUpdateTimeInterval");
    if (update.IsNumber()) scoreUpdateInterval = update.ToFloat();
    const cScriptValue reCalc = table.Field("ReCalcTimeInterval");
    if (reCalc.IsNumber()) reCalcInterval = reCalc.ToFloat();
    ReadStatisticsGroups(table.Field("StatisticsGroups"), statisticsGroups);
}

int32_t MScoringRules::FindStatisticsGroup(int32_t number) const {
    for (size_t group = 0; group < statisticsGroups.size(); ++group)
        if (std::find(statisticsGroups[group].begin(), statisticsGroups[group].end(), number) !=
            statisticsGroups[group].end())
            return static_cast<int32_t>(group);
    return -1;
}

float MScoringRules::GetKill(int32_t killer, int32_t destroyed) const {
    const auto found = kill.find(killer);
    return found != kill.end() ? Lookup(found->second, destroyed) : 0.0f;
}

float MScoringRules::GetDamage(int32_t attacker, int32_t target) const {
    const auto found = damage.find(attacker);
    return found != damage.end() ? Lookup(found->second, target) : 0.0f;
}

float MScoringRules::GetRemaining(int32_t category) const {
    return Lookup(remaining, category);
}
