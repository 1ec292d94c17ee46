#include "mission/ScoreRecord.h"

#include "mission/Scoring.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/text/TextHelpers.h"

#include <algorithm>
#include <memory>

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

bool IsCategory(int32_t category) {
    return category >= 0 && category < kScoreCategoryCount;
}
bool IsRelation(int32_t relation) {
    return relation >= 0 && relation < kScoreRelationCount;
}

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

void MScoreRecord::EvaluateUnitAwards(MScoring&) {}
void MScoreRecord::EvaluateActionAwards(MScoring&) {}
void MScoreRecord::EvaluateCampaignAwards(MScoring&) {}

bool IsBadgeCode(const cString& code) {
    if (code.Length() < 2) return false;
    const char* text = code.CStr();
    return text[0] == 'B' && (text[1] == 'U' || text[1] == 'W' || text[1] == 'M' || text[1] == 'O');
}
