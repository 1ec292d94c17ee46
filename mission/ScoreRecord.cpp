#include "mission/ScoreRecord.h"

#include "mission/SceneScoring.h"
#include "mission/ScoreFiles.h"
#include "mission/ScoreIndexChecks.h"
#include "mission/Scoring.h"
#include "mission/ScoringContext.h"
#include "units/ReconLevels.h"

#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/text/TextHelpers.h"
#include "net/messages/SessionMsgs.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableWriter.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <strings.h>

namespace {

constexpr const char* kCategoryNames[kScoreCategoryCount] = {
    "mothership",  "destroyer",  "torpedoboat",   "battleship", "cruiser",    "cargo",    "landingship",
    "levelbomber", "divebomber", "torpedobomber", "fighter",    "reconplane", "kamikaze", "submarine",
    "landvehicle", "landfort",   "airfield",      "shipyard",   "path",       "other"};
constexpr const char* kRelationNames[kScoreRelationCount] = {"OWN", "ENEMY", "NEUTRAL", "UNKNOWN"};

constexpr const char* kScoreMapKeys[5] = {"mission", "action", "ship", "plane", "command"};
constexpr const char* kObjectiveKeys[MScoreRecord::kObjectiveMapCount] = {
    "allied_primary_objectives",   "allied_secondary_objectives",   "allied_hidden_objectives",
    "japanese_primary_objectives", "japanese_secondary_objectives", "japanese_hidden_objectives"};
constexpr const char* kTotalKeys[7] = {"mission", "action", "ship", "plane", "command", "badge", "total"};

using score_index::IsCategory;
using score_index::IsRelation;

using NameOf = const char* (*)(int32_t);
using NumberOf = int32_t (*)(const char*);

// The text keys of the reader's current table (at most the reader's list capacity); numeric keys
// name nothing in a score record.
std::vector<cString> TextKeys(cPropertyVisitor& reader) {
    auto list = std::make_unique<cTypedValueList>();
    reader.ReadList(*list);
    std::vector<cString> names;
    for (int32_t i = 0; i < list->count; ++i)
        if (list->entries[i].type == kTypeString) names.emplace_back(list->entries[i].text);
    return names;
}

void WriteNonZero(cPropertySink& writer, const char* key, int32_t value) {
    if (value != 0) writer.WriteField(key, cTypedValue::Int(value));
}

// name = integer for every entry whose value is not 0; the table is written when the map holds any
// entry, so a map of zeros writes an empty table.
void WriteTextCounts(cPropertySink& writer, const char* key, const MScoreRecord::TextCounts& map) {
    if (map.empty()) return;
    writer.BeginTable(key);
    for (const auto& [name, value] : map)
        WriteNonZero(writer, name.CStr(), value);
    writer.EndTable();
}

void ReadTextCounts(cPropertyVisitor& reader, const char* key, MScoreRecord::TextCounts& map) {
    if (!reader.HasField(key)) return;
    reader.EnterTable(key);
    for (const cString& name : TextKeys(reader))
        reader.Read(name.CStr(), cTypedRef::Int(&map[name]));
    reader.LeaveTable();
}

// The innermost level of the statistics: category name = count, zeros included. Entries whose key
// has no name (read from a damaged file) are left out rather than written under a wrong name.
void WriteCategoryCounts(cPropertySink& writer, const char* key, const MScoreRecord::CategoryCounts& map) {
    writer.BeginTable(key);
    for (const auto& [category, count] : map)
        if (IsCategory(category)) writer.WriteField(kCategoryNames[category], cTypedValue::Int(count));
    writer.EndTable();
}

void ReadCategoryCounts(cPropertyVisitor& reader, MScoreRecord::CategoryCounts& map) {
    for (const cString& name : TextKeys(reader))
        reader.Read(name.CStr(), cTypedRef::Int(&map[ScoreCategoryFromName(name.CStr())]));
}

bool HasName(int32_t number, NameOf nameOf) {
    return nameOf(number) != nullptr;
}

void WriteCounts3(cPropertySink& writer, const char* key, const MScoreRecord::Counts3& map, NameOf first,
                  NameOf second) {
    if (map.empty()) return;
    writer.BeginTable(key);
    for (const auto& [a, inner] : map) {
        if (!HasName(a, first)) continue;
        writer.BeginTable(first(a));
        for (const auto& [b, leaf] : inner)
            if (HasName(b, second)) WriteCategoryCounts(writer, second(b), leaf);
        writer.EndTable();
    }
    writer.EndTable();
}

void ReadCounts3(cPropertyVisitor& reader, const char* key, MScoreRecord::Counts3& map, NumberOf first,
                 NumberOf second) {
    if (!reader.HasField(key)) return;
    reader.EnterTable(key);
    for (const cString& a : TextKeys(reader)) {
        reader.EnterTable(a.CStr());
        auto& inner = map[first(a.CStr())];
        for (const cString& b : TextKeys(reader)) {
            reader.EnterTable(b.CStr());
            ReadCategoryCounts(reader, inner[second(b.CStr())]);
            reader.LeaveTable();
        }
        reader.LeaveTable();
    }
    reader.LeaveTable();
}

// Sums read from a profile can hold any number: adding a play saturates rather than overflows.
void Add(int32_t& sum, int32_t value) {
    sum = static_cast<int32_t>(std::clamp<int64_t>(int64_t{sum} + value, INT32_MIN, INT32_MAX));
}
void Add(float& sum, float value) {
    sum += value;
}

template <class Map> void AddInto(Map& sum, const Map& play) {
    for (const auto& [key, value] : play)
        Add(sum[key], value);
}

void AddCounts3(MScoreRecord::Counts3& sum, const MScoreRecord::Counts3& play) {
    for (const auto& [a, inner] : play)
        for (const auto& [b, leaf] : inner)
            AddInto(sum[a][b], leaf);
}

} // namespace

const char* ScoreCategoryName(int32_t category) {
    return IsCategory(category) ? kCategoryNames[category] : nullptr;
}

const char* ScoreRelationName(int32_t relation) {
    return IsRelation(relation) ? kRelationNames[relation] : nullptr;
}

int32_t ScoreCategoryFromName(const char* name) {
    for (int32_t i = 0; i < kScoreCategoryOther; ++i)
        if (StrCmpNoCaseNull(name, kCategoryNames[i]) == 0) return i;
    return kScoreCategoryOther;
}

int32_t ScoreRelationFromName(const char* name) {
    for (int32_t i = 0; i < kScoreRelationCount; ++i)
        if (StrCmpNoCaseNull(name, kRelationNames[i]) == 0) return i;
    return kScoreRelationUnknown;
}

void MScoreRecord::Write(cPropertySink& writer) const {
    writer.WriteField("play_time", cTypedValue::Float(playTime));
    if (missionCompleted != 0) {
        writer.WriteField("mission_completed", cTypedValue::Int(missionCompleted));
        WriteNonZero(writer, "ranking", ranking);
        if (completionTime != 0.0f) writer.WriteField("completion_time", cTypedValue::Float(completionTime));
    }
    WriteNonZero(writer, "difficulty", difficulty);

    writer.BeginTable("TotalScores");
    for (int32_t d = 0; d < 3; ++d) {
        writer.BeginTable(cPropertyKey::Index(d));
        writer.WriteField("completed", cTypedValue::Int(completedPerDifficulty[d]));
        writer.WriteField("score", cTypedValue::Int(scorePerDifficulty[d]));
        writer.EndTable();
    }
    writer.WriteField("winnerMode", cTypedValue::Int(gameModesWon));
    writer.EndTable();

    writer.BeginTable("total");
    for (int32_t i = 0; i < 7; ++i)
        writer.WriteField(kTotalKeys[i], cTypedValue::Int(totals[i]));
    writer.EndTable();

    writer.BeginTable("ScoreMaps");
    WriteTextCounts(writer, "mission", scoreMaps[kMission]);
    WriteTextCounts(writer, "action", scoreMaps[kAction]);
    WriteTextCounts(writer, "plane", scoreMaps[kPlane]);
    WriteTextCounts(writer, "ship", scoreMaps[kShip]);
    WriteTextCounts(writer, "command", scoreMaps[kCommand]);
    WriteTextCounts(writer, "actionMedals", actionMedals);
    WriteTextCounts(writer, "missionMedals", missionMedals);
    writer.EndTable();

    writer.BeginTable("trace");
    WriteCounts3(writer, "player_kills", playerKills, ScoreRelationName, ScoreCategoryName);
    WriteCounts3(writer, "player_damages", playerDamage, ScoreCategoryName, ScoreRelationName);
    WriteCounts3(writer, "party_kills", partyKills, ScoreRelationName, ScoreCategoryName);
    WriteCounts3(writer, "party_damages", partyDamage, ScoreCategoryName, ScoreRelationName);
    if (!unitsRemaining.empty()) {
        writer.BeginTable("unit_remaining");
        for (const auto& [relation, counts] : unitsRemaining)
            if (IsRelation(relation)) WriteCategoryCounts(writer, kRelationNames[relation], counts);
        writer.EndTable();
    }
    if (!unitsLostByOwnFault.empty()) WriteCategoryCounts(writer, "unit_suicide", unitsLostByOwnFault);
    if (!unitUsage.empty()) {
        writer.BeginTable("unit_usage");
        for (const auto& [category, seconds] : unitUsage)
            if (IsCategory(category) && seconds != 0.0f)
                writer.WriteField(kCategoryNames[category], cTypedValue::Float(seconds));
        writer.EndTable();
    }
    writer.EndTable();

    writer.BeginTable("objective");
    WriteNonZero(writer, "allied_party", playedUnitedStates);
    WriteNonZero(writer, "japanese_party", playedJapanese);
    WriteTextCounts(writer, "allied_losses", alliedLosses);
    WriteTextCounts(writer, "japanese_losses", japaneseLosses);
    for (int32_t i = 0; i < kObjectiveMapCount; ++i) {
        if (objectives[i].empty()) continue;
        writer.BeginTable(kObjectiveKeys[i]);
        for (const auto& [id, entry] : objectives[i]) {
            writer.BeginTable(id.CStr());
            writer.WriteField(entry.state.CStr(), cTypedValue::Int(entry.count));
            writer.EndTable();
        }
        writer.EndTable();
    }
    writer.EndTable();

    writer.WriteField("map_usage", cTypedValue::Float(mapUsage));
    writer.WriteField("usedSlot", cTypedValue::Int(playerSlot));

    if (checkpoint) {
        writer.BeginTable("CheckPointData");
        writer.WriteField("repairuses", cTypedValue::Int(repairUses));
        writer.WriteField("formationuses", cTypedValue::Int(formationUses));
        writer.WriteField("shipvsShip", cTypedValue::Int(shipVsShip));
        writer.WriteField("islandCapture", cTypedValue::Int(islandCaptures));
        writer.EndTable();
        checkpoint = false;
    }
}

void MScoreRecord::Read(cPropertyVisitor& reader, int32_t profileVersion) {
    if (profileVersion < 2) return;
    reader.Read("play_time", cTypedRef::Float(&playTime));
    reader.ReadOr("mission_completed", cTypedRef::Int(&missionCompleted), cTypedValue::Int(0));
    reader.ReadOr("ranking", cTypedRef::Int(&ranking), cTypedValue::Int(0));
    reader.ReadOr("completion_time", cTypedRef::Float(&completionTime), cTypedValue::Float(0.0f));
    reader.ReadOr("difficulty", cTypedRef::Int(&difficulty), cTypedValue::Int(0));

    if (reader.HasField("TotalScores")) {
        reader.EnterTable("TotalScores");
        for (int32_t d = 0; d < 3; ++d) {
            const cPropertyKey key = cPropertyKey::Index(d);
            if (!reader.HasField(key)) continue;
            reader.EnterTable(key);
            if (reader.HasField("completed")) reader.Read("completed", cTypedRef::Int(&completedPerDifficulty[d]));
            if (reader.HasField("score")) reader.Read("score", cTypedRef::Int(&scorePerDifficulty[d]));
            reader.LeaveTable();
        }
        if (reader.HasField("winnerMode")) reader.Read("winnerMode", cTypedRef::Int(&gameModesWon));
        reader.LeaveTable();
    }

    if (reader.HasField("total")) {
        reader.EnterTable("total");
        for (int32_t i = 0; i < 7; ++i)
            if (reader.HasField(kTotalKeys[i])) reader.Read(kTotalKeys[i], cTypedRef::Int(&totals[i]));
        reader.LeaveTable();
    }

    if (reader.HasField("ScoreMaps")) {
        reader.EnterTable("ScoreMaps");
        for (int32_t i = 0; i < 5; ++i)
            ReadTextCounts(reader, kScoreMapKeys[i], scoreMaps[i]);
        ReadTextCounts(reader, "actionMedals", actionMedals);
        ReadTextCounts(reader, "missionMedals", missionMedals);
        reader.LeaveTable();
    }

    // Every record the writer makes has "trace"; one without it reads as an empty table.
    reader.EnterTable("trace");
    ReadCounts3(reader, "player_kills", playerKills, ScoreRelationFromName, ScoreCategoryFromName);
    ReadCounts3(reader, "party_kills", partyKills, ScoreRelationFromName, ScoreCategoryFromName);
    ReadCounts3(reader, "player_damages", playerDamage, ScoreCategoryFromName, ScoreRelationFromName);
    ReadCounts3(reader, "party_damages", partyDamage, ScoreCategoryFromName, ScoreRelationFromName);
    if (reader.HasField("unit_remaining")) {
        reader.EnterTable("unit_remaining");
        for (const cString& relation : TextKeys(reader)) {
            reader.EnterTable(relation.CStr());
            ReadCategoryCounts(reader, unitsRemaining[ScoreRelationFromName(relation.CStr())]);
            reader.LeaveTable();
        }
        reader.LeaveTable();
    }
    if (reader.HasField("unit_suicide")) {
        reader.EnterTable("unit_suicide");
        ReadCategoryCounts(reader, unitsLostByOwnFault);
        reader.LeaveTable();
    }
    if (reader.HasField("unit_usage")) {
        reader.EnterTable("unit_usage");
        for (const cString& name : TextKeys(reader))
            reader.Read(name.CStr(), cTypedRef::Float(&unitUsage[ScoreCategoryFromName(name.CStr())]));
        reader.LeaveTable();
    }
    reader.LeaveTable();

    if (reader.HasField("objective")) {
        reader.EnterTable("objective");
        reader.ReadOr("allied_party", cTypedRef::Int(&playedUnitedStates), cTypedValue::Int(0));
        reader.ReadOr("japanese_party", cTypedRef::Int(&playedJapanese), cTypedValue::Int(0));
        ReadTextCounts(reader, "allied_losses", alliedLosses);
        ReadTextCounts(reader, "japanese_losses", japaneseLosses);
        for (int32_t i = 0; i < kObjectiveMapCount; ++i) {
            if (!reader.HasField(kObjectiveKeys[i])) continue;
            reader.EnterTable(kObjectiveKeys[i]);
            for (const cString& id : TextKeys(reader)) {
                ObjectiveState& entry = objectives[i][id];
                reader.EnterTable(id.CStr());
                for (const cString& state : TextKeys(reader)) {
                    entry.state = state;
                    reader.Read(state.CStr(), cTypedRef::Int(&entry.count));
                }
                reader.LeaveTable();
            }
            reader.LeaveTable();
        }
        reader.LeaveTable();
    }

    if (reader.HasField("map_usage")) reader.Read("map_usage", cTypedRef::Float(&mapUsage));
    if (reader.HasField("usedSlot")) reader.Read("usedSlot", cTypedRef::Int(&playerSlot));

    if (reader.HasField("CheckPointData")) {
        reader.EnterTable("CheckPointData");
        if (reader.HasField("repairuses")) reader.Read("repairuses", cTypedRef::Int(&repairUses));
        if (reader.HasField("formationuses")) reader.Read("formationuses", cTypedRef::Int(&formationUses));
        if (reader.HasField("shipvsShip")) reader.Read("shipvsShip", cTypedRef::Int(&shipVsShip));
        if (reader.HasField("islandCapture")) reader.Read("islandCapture", cTypedRef::Int(&islandCaptures));
        reader.LeaveTable();
    }
}

void MScoreRecord::Clear() {
    int32_t completed[3];
    int32_t scores[3];
    std::copy(std::begin(completedPerDifficulty), std::end(completedPerDifficulty), completed);
    std::copy(std::begin(scorePerDifficulty), std::end(scorePerDifficulty), scores);
    *this = MScoreRecord();
    std::copy(std::begin(completed), std::end(completed), completedPerDifficulty);
    std::copy(std::begin(scores), std::end(scores), scorePerDifficulty);
}

void MScoreRecord::Accumulate(const MScoreRecord& play) {
    // A saved play can hold any difficulty; the best-play table has three entries.
    const int32_t d = std::clamp(play.difficulty, 0, 2);
    if (completedPerDifficulty[d] < play.missionCompleted && scorePerDifficulty[d] < play.totals[kTotalAll]) {
        scorePerDifficulty[d] = play.totals[kTotalAll];
        completedPerDifficulty[d] = play.missionCompleted;
    }
    if (play.missionCompleted != 0) {
        ranking = std::max(ranking, play.ranking);
        gameModesWon |= play.gameModesWon;
        Add(noMap, play.noMap);
    }
    Add(missionCompleted, play.missionCompleted);
    difficulty = play.difficulty;
    Add(playTime, play.playTime);
    Add(completionTime, play.completionTime);

    for (int32_t i = 0; i < 5; ++i)
        AddInto(scoreMaps[i], play.scoreMaps[i]);
    AddInto(missionMedals, play.missionMedals);
    AddInto(actionMedals, play.actionMedals);

    AddCounts3(playerKills, play.playerKills);
    AddCounts3(partyKills, play.partyKills);
    AddCounts3(playerDamage, play.playerDamage);
    AddCounts3(partyDamage, play.partyDamage);
    for (const auto& [relation, counts] : play.unitsRemaining)
        AddInto(unitsRemaining[relation], counts);
    AddInto(unitsLostByOwnFault, play.unitsLostByOwnFault);
    AddInto(unitUsage, play.unitUsage);

    Add(mapUsage, play.mapUsage);
    for (int32_t i = 0; i < 7; ++i)
        Add(totals[i], play.totals[i]);
    Add(playedUnitedStates, play.playedUnitedStates);
    Add(playedJapanese, play.playedJapanese);
    AddInto(alliedLosses, play.alliedLosses);
    AddInto(japaneseLosses, play.japaneseLosses);
    for (int32_t i = 0; i < kObjectiveMapCount; ++i)
        for (const auto& [id, entry] : play.objectives[i])
            Add(objectives[i][id].count, entry.count);

    Add(gamesUnitedStates, play.gamesUnitedStates);
    Add(gamesJapanese, play.gamesJapanese);
    Add(gamesHosted, play.gamesHosted);
    Add(gamesWon, play.gamesWon);
    Add(noPersonalCombat, play.noPersonalCombat);
}

void MScoreRecord::ComputeTotals(const MScoring& scoring) {
    for (int32_t i = kTotalMission; i <= kTotalBadge; ++i)
        totals[i] = 0;
    // Party damage counts for the planes when a plane did it, party kills when a plane died.
    const auto isPlane = [](int32_t category) { return category >= 7 && category <= 12; };
    for (const auto& [attacker, byRelation] : partyDamage)
        for (const auto& [relation, byTarget] : byRelation)
            for (const auto& [target, amount] : byTarget)
                totals[isPlane(attacker) ? kTotalPlane : kTotalShip] +=
                    scoring.GetDamagePoints(attacker, target, relation, amount, difficulty, skirmish);
    for (const auto& [attacker, byRelation] : playerDamage)
        for (const auto& [relation, byTarget] : byRelation)
            for (const auto& [target, amount] : byTarget)
                totals[kTotalAction] +=
                    scoring.GetDamagePoints(attacker, target, relation, amount, difficulty, skirmish);
    for (const auto& [relation, byKiller] : playerKills)
        for (const auto& [killer, byDestroyed] : byKiller)
            for (const auto& [destroyed, count] : byDestroyed)
                totals[kTotalAction] +=
                    scoring.GetKillPoints(relation, killer, destroyed, static_cast<float>(count), difficulty, skirmish);
    for (const auto& [relation, byKiller] : partyKills)
        for (const auto& [killer, byDestroyed] : byKiller)
            for (const auto& [destroyed, count] : byDestroyed)
                totals[isPlane(destroyed) ? kTotalPlane : kTotalShip] +=
                    scoring.GetKillPoints(relation, killer, destroyed, static_cast<float>(count), difficulty, skirmish);
    for (const auto& [category, count] : unitsLostByOwnFault)
        totals[kTotalPlane] += scoring.GetSuicidePoints(category, difficulty, ranking) * count;
    if (missionCompleted != 0) {
        if (mapUsage == 0.0f) noMap = 1;
        if (playerKills.empty() && playerDamage.empty()) noPersonalCombat = 1;
    }
    for (int32_t map = kMission; map <= kCommand; ++map)
        for (const auto& [name, points] : scoreMaps[map])
            totals[map] += points;
    for (const auto& [code, counter] : awards)
        totals[kTotalBadge] += std::max(0, MScoring::GetAwardPoints(code));
    uint32_t sum = 0;
    for (int32_t i = kTotalMission; i <= kTotalBadge; ++i)
        sum += static_cast<uint32_t>(totals[i]);
    totals[kTotalAll] = static_cast<int32_t>(sum);
}

namespace {

// The unit badge of the player's own unit category; null where the category earns none.
const char* UnitBadgeOf(int32_t category) {
    switch (category) {
    case 1:
        return "BU_DM";
    case 2:
        return "BU_PTM";
    case 3:
        return "BU_BM";
    case 4:
        return "BU_CM";
    case 7:
        return "BU_VLB";
    case 8:
        return "BU_VDB";
    case 9:
        return "BU_VTB";
    case 10:
        return "BU_FA";
    case 11:
        return "BU_VR";
    case 13:
        return "BU_SM";
    default:
        return nullptr;
    }
}

bool OneOf(int32_t value, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// Sets every counted code that reached the first of its "Params" and that the player lacks; codes
// without a definition or without "Params" have no threshold and are passed over.
void AwardReached(MScoring& scoring, int32_t player, const MScoreRecord::TextCounts& statistics, bool valueAsCount) {
    for (const auto& [code, value] : statistics) {
        const std::vector<int32_t>* params = MScoring::GetAwardParams(code);
        if (!params || value < params->front() || scoring.HasAward(player, code)) continue;
        scoring.SetAward(player, code, valueAsCount ? value : 1, false);
    }
}

int32_t Largest(const std::map<uint16_t, int32_t>& counts) {
    int32_t largest = 0;
    for (const auto& [id, count] : counts)
        largest = std::max(largest, count);
    return largest;
}

} // namespace

void MScoreRecord::EvaluateUnitAwards(MScoring& scoring) {
    unitStatistics.clear();
    const auto enemy = playerKills.find(PartyRelation::kHostile);
    if (enemy != playerKills.end())
        for (const auto& [killer, byDestroyed] : enemy->second) {
            const char* badge = UnitBadgeOf(killer);
            if (!badge) continue;
            int32_t& statistic = unitStatistics[cString(badge)];
            for (const auto& [destroyed, count] : byDestroyed)
                Add(statistic, count);
        }
    for (const auto& [code, hits] : weaponHits)
        unitStatistics[code] = hits;
    const float commandLimit = scoring.Rules().GetMultiplier(MScoringRules::kCommandVienTimeLimit);
    int32_t& commanded = unitStatistics[cString("BO_CV")];
    for (const auto& [unit, seconds] : commandTime)
        if (seconds > commandLimit) commanded += 1;
    Add(unitStatistics[cString("BO_DCM")], repairUses);
    unitStatistics[cString("BO_KSS")] = Largest(killsPerShip);
    unitStatistics[cString("BO_KSP")] = Largest(killsPerPlane);
    unitStatistics[cString("BO_SC")] = islandCaptures;
    unitStatistics[cString("BO_EE")] = enemyHits;
    AwardReached(scoring, playerSlot, unitStatistics, false);
}

void MScoreRecord::EvaluateActionAwards(MScoring& scoring) {
    actionStatistics.clear();
    const std::vector<int32_t>* cruiserParams = MScoring::GetAwardParams(cString("RUA_CU"));
    const std::vector<int32_t>* fighterParams = MScoring::GetAwardParams(cString("RUA_FU"));
    const std::vector<int32_t>* torpedoParams = MScoring::GetAwardParams(cString("RUA_TBU"));

    std::map<uint16_t, std::vector<float>> fighterKillTimes;
    std::map<uint16_t, int32_t> torpedoCounts;
    for (const auto& [key, e] : engagements) {
        if (e.friendly != 0) continue;
        const auto attackingUnit = static_cast<uint16_t>(key & 0xFFFFu);
        const int32_t attacker = e.attackerCategory;
        const int32_t target = e.targetCategory;
        const bool ownKill = e.killerPlayer == playerSlot;
        if (cruiserParams && attacker == 4 && ownKill && OneOf(target, {0, 1, 3, 4}) && e.destroyedMark != 0 &&
            e.engagedTime < static_cast<float>(cruiserParams->front()))
            actionStatistics[cString("RUA_CU")] = cruiserParams->front() + 1;
        if (attacker == 13 && target == 3 && ownKill) Add(actionStatistics[cString("RUA_SU")], 1);
        if (attacker == 10 && OneOf(target, {7, 8, 9, 10}) && e.attackerPlayer == e.killerPlayer)
            fighterKillTimes[attackingUnit].push_back(e.lastHitTime);
        if (attacker == 9 && attackingUnit != 0) Add(torpedoCounts[attackingUnit], e.torpedoMark);
        if (attacker == 13 && target == 13 && e.killingBlowKind == 10) actionStatistics[cString("GA_SH")] = 1;
        if (attacker == 3 && target == 0 && e.damage > e.startHealth && e.attackerPlayer == e.killerPlayer)
            Add(actionStatistics[cString("GA_DB")], 1);
        if (ownKill && (((attacker == 2 || attacker == 6) && OneOf(target, {0, 1, 3, 4})) ||
                        (attacker == 1 && OneOf(target, {0, 3, 4})) || (attacker == 4 && OneOf(target, {0, 3}))))
            actionStatistics[cString("GA_AO")] = 1;
    }

    if (!scoring.HasAward(playerSlot, cString("GA_PL")) && scoring.ShipSavedAfterRepair(*this))
        scoring.SetAward(playerSlot, cString("GA_PL"), 1, false);

    // A fighter earns "RUA_FU" with P1 kills within P2 seconds; a threshold below one kill names no
    // window and earns nothing.
    if (fighterParams && fighterParams->front() >= 1) {
        const size_t needed = static_cast<size_t>(fighterParams->front());
        const float window = fighterParams->size() > 1 ? static_cast<float>((*fighterParams)[1]) : 0.0f;
        for (auto& [unit, times] : fighterKillTimes) {
            if (times.size() < needed) continue;
            std::sort(times.begin(), times.end());
            for (size_t i = 0; i + needed - 1 < times.size(); ++i)
                if (times[i + needed - 1] - times[i] <= window)
                    actionStatistics[cString("RUA_FU")] = fighterParams->front();
        }
    }
    if (torpedoParams)
        for (const auto& [unit, count] : torpedoCounts)
            if (count >= torpedoParams->front()) actionStatistics[cString("RUA_TBU")] = torpedoParams->front();

    AwardReached(scoring, playerSlot, actionStatistics, true);
}

namespace {

// The threshold P1 of a code, when the code has a definition with "Params".
bool Threshold(const char* code, int32_t& p1) {
    const std::vector<int32_t>* params = MScoring::GetAwardParams(cString(code));
    if (!params) return false;
    p1 = params->front();
    return true;
}

bool ReachesExactly(const char* code, int64_t count) {
    int32_t p1 = 0;
    return Threshold(code, p1) && count == p1;
}

int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

cString CampaignMission(const char* side, int32_t number) {
    char name[16];
    std::snprintf(name, sizeof(name), "%s%02d", side, number);
    return cString(name);
}

bool BeginsWithNoCase(const cString& text, const cString& prefix) {
    return text.Length() >= prefix.Length() &&
           strncasecmp(text.CStr(), prefix.CStr(), static_cast<size_t>(prefix.Length())) == 0;
}

} // namespace

void MScoreRecord::EvaluateCampaignAwards(MScoring& scoring) {
    cScoringContext* context = scoring.Context();
    if (!context) return;
    const int32_t player = playerSlot;
    const cString mission = context->MissionName();
    MScoreFiles& files = context->ScoreFiles();
    const int32_t mode = scoring.GameMode();

    // Campaign completion: every mission of a side finished, and finished at one level.
    const bool campaign = mission.Length() >= 3 &&
                          (strncasecmp(mission.CStr(), "USN", 3) == 0 || strncasecmp(mission.CStr(), "IJN", 3) == 0);
    if (campaign) {
        struct Side {
            const char* prefix;
            const char* allCode;
            const char* levelCode;
        };
        static constexpr Side kSides[2] = {{"USN", "CA_SA", "CA_CUM"}, {"IJN", "CA_OF", "CA_CJM"}};
        for (const Side& side : kSides) {
            int32_t allDifficulty = 0;
            int32_t level = 0;
            bool allFinished = Threshold(side.allCode, allDifficulty);
            bool levelFinished = Threshold(side.levelCode, level);
            for (int32_t number = 1; number <= 14; ++number) {
                const cString name = CampaignMission(side.prefix, number);
                const auto found = files.missionScores.find(name);
                const int32_t* completed =
                    found != files.missionScores.end() ? found->second.sum.completedPerDifficulty : nullptr;
                DebugPrintf("Campaign Finish %s %d%d%d", name.CStr(), completed ? completed[0] : 0,
                            completed ? completed[1] : 0, completed ? completed[2] : 0);
                if (BeginsWithNoCase(mission, name)) {
                    allFinished =
                        allFinished && missionCompleted > 0 && (difficulty == 0 || difficulty >= allDifficulty);
                    levelFinished = levelFinished && difficulty == level && missionCompleted > 0;
                    continue;
                }
                allFinished = allFinished && completed && (completed[0] > 0 || completed[1] > 0 || completed[2] > 0);
                // The level comes from the award data: one outside the three difficulties is never reached.
                levelFinished = levelFinished && completed && level >= 0 && level <= 2 && completed[level] > 0;
            }
            if (allFinished) scoring.SetAward(player, cString(side.allCode), 1, false);
            if (levelFinished) scoring.SetAward(player, cString(side.levelCode), 1, false);
        }
    }

    // Missions won in the game modes of a mask; the running mission counts with its mode.
    for (const char* code : {"CA_IC", "CA_VR"}) {
        int32_t p1 = 0;
        if (!Threshold(code, p1)) continue;
        const int32_t mask = MScoring::GetAwardParam(cString(code), 2);
        const int32_t modeBit = mode >= 0 && mode < 31 ? 1 << mode : 0;
        int64_t sum = 0;
        for (const auto& [name, entry] : files.missionScores) {
            const int32_t won = entry.sum.gameModesWon;
            if ((won & mask) == mask ||
                (std::strcmp(name.CStr(), mission.CStr()) == 0 && ((won | modeBit) & mask) == mask))
                sum += mask;
        }
        if (sum == p1) scoring.SetAward(player, cString(code), p1, false);
    }

    if (!context->IsOnlineSessionKindZero()) return;

    // Tallies over the multiplayer games, carried between missions by the profile's counters.
    const auto countOn = [&](int32_t tally, const char* counter, std::initializer_list<const char*> codes) {
        if (tally == 0) return;
        const int64_t count = int64_t{context->GetProfileAward(cString(counter))} + tally;
        for (const char* code : codes)
            if (ReachesExactly(code, count)) scoring.SetAward(player, cString(code), 1, false);
        scoring.SetAward(player, cString(counter), Clamped(count), false);
    };
    countOn(gamesUnitedStates, "Counter_CA_US", {"CA_USV", "CA_USE"});
    countOn(gamesJapanese, "Counter_CA_JP", {"CA_JPV", "CA_JPE"});
    countOn(gamesHosted, "Counter_CA_HOS", {"CA_HOS"});
    countOn(gamesWon, "Counter_CA_WOG", {"CA_WOG"});
    if (mode >= 0 && mode <= 3) {
        countOn(noPersonalCombat != 0 ? 1 : 0, "Counter_CA_AA", {"CA_AA"});
        countOn(noMap != 0 ? 1 : 0, "Counter_CA_FA", {"CA_FA"});
    }

    // The multiplayer rank: the number of rank thresholds the summed score reaches.
    if (!scoring.IsMultiplayerGame() || context->IsRankLocked() || !context->IsRankedMatch()) return;
    const std::vector<int32_t>* ranks = MScoring::GetAwardParams(cString("RANK"));
    if (!ranks) return;
    const int64_t score = int64_t{files.GetMultiScoresSum()} + totals[kTotalAll];
    const int32_t current = context->GetRankEntry() & 0xFF;
    int32_t reached = 0;
    while (static_cast<size_t>(reached) < ranks->size() && score >= (*ranks)[static_cast<size_t>(reached)])
        ++reached;
    if (current >= reached) return;
    scoring.SetAward(player, cString("RANK"), reached, false);
    if (ReachesExactly("RANK_FR", reached))
        scoring.SetAward(player, cString("RANK_FR"), 1, false);
    else if (ReachesExactly("RANK_SR", reached))
        scoring.SetAward(player, cString("RANK_SR"), 1, false);
}

void MScoreRecord::SendSceneScoring() const {
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeHost || !g_World->session.IsRunning()) return;
    std::vector<std::unique_ptr<MSceneScoringMsg>> messages;
    MSceneScoring::Build(*this, messages);
    for (const std::unique_ptr<MSceneScoringMsg>& message : messages)
        g_World->session.SendToAll(*message);
}

void MScoreRecord::WriteScoringTable() const {
    cScriptContext* script = GetGameScriptContext();
    if (!script) return;
    const cScriptValue globals = script->Globals();
    globals.SetFieldNil("scoring");
    globals.SetFieldNewTable("scoring");
    const cScriptValue table = globals.Field("scoring");
    {
        cScriptTableWriter writer(table);
        Write(writer);
    }
    if (g_World && g_World->session.Mode() != MMultiPlayer::kModeNone) table.SetFieldInt("playerIndex", playerSlot);
}

bool IsBadgeCode(const cString& code) {
    if (code.Length() < 2) return false;
    const char* text = code.CStr();
    return text[0] == 'B' && (text[1] == 'U' || text[1] == 'W' || text[1] == 'M' || text[1] == 'O');
}
