#include "mission/ScoreFiles.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void WriteScores(cPropertySink& writer, const char* name, const cStringNoCaseMap<int32_t>& scores) {
    writer.BeginTable(name);
    for (const auto& [mission, score] : scores)
        writer.WriteField(mission.CStr(), cTypedValue::Int(score));
    writer.EndTable();
}

// The text keys of the reader's current table; numeric keys name no mission.
std::vector<cString> ListNames(cPropertyVisitor& reader) {
    cTypedValueList list;
    reader.ReadList(list);
    std::vector<cString> names;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.entries[i].type == kTypeString) names.emplace_back(list.entries[i].text);
    return names;
}

void ReadScores(cPropertyVisitor& reader, cStringNoCaseMap<int32_t>& scores) {
    for (const cString& name : ListNames(reader))
        reader.Read(name.CStr(), cTypedRef::Int(&scores[name]));
}

void ReadMissions(cPropertyVisitor& reader, cStringNoCaseMap<MScoreSum>& missions, int32_t profileVersion) {
    for (const cString& name : ListNames(reader)) {
        MScoreSum& entry = missions[name];
        reader.EnterTable(name.CStr());
        if (reader.HasField("sum")) {
            reader.EnterTable("sum");
            entry.sum.Read(reader, profileVersion);
            reader.LeaveTable();
        }
        reader.ReadOr("count", cTypedRef::Int(&entry.count), cTypedValue::Int(0));
        reader.LeaveTable();
    }
}

} // namespace

void MScoreFiles::Write(cPropertySink& writer) const {
    WriteScores(writer, "singleBestScores", singleBestScores);
    WriteScores(writer, "MultiScores", multiScores);
    writer.BeginTable("missionScores");
    for (const auto& [mission, entry] : missionScores) {
        writer.BeginTable(mission.CStr());
        writer.BeginTable("sum");
        entry.sum.Write(writer);
        writer.EndTable();
        writer.WriteField("count", cTypedValue::Int(entry.count));
        writer.EndTable();
    }
    writer.EndTable();
}

void MScoreFiles::Read(cPropertyVisitor& reader, int32_t profileVersion) {
    if (!reader.HasField("missionScores")) {
        ReadMissions(reader, missionScores, profileVersion);
        return;
    }
    // A table missing here is entered as an empty one and adds nothing.
    reader.EnterTable("singleBestScores");
    ReadScores(reader, singleBestScores);
    reader.LeaveTable();
    if (reader.HasField("MultiScores")) {
        reader.EnterTable("MultiScores");
        ReadScores(reader, multiScores);
        reader.LeaveTable();
    }
    reader.EnterTable("missionScores");
    ReadMissions(reader, missionScores, profileVersion);
    reader.LeaveTable();
}

bool MScoreFiles::HasScore(const cString& missionName) const {
    const auto found = missionScores.find(missionName);
    return found != missionScores.end() && found->second.sum.missionCompleted != 0;
}

int32_t MScoreFiles::GetMultiScoresSum() const {
    int64_t total = 0;
    for (const auto& [mission, score] : multiScores)
        total += score;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void MScoreFiles::StoreResult(const cString& missionName, const MScoreRecord& record, const PlayKind& kind) {
    MScoreSum& entry = missionScores[missionName];
    entry.sum.Accumulate(record);
    if (entry.count < INT32_MAX) ++entry.count;
    const int32_t total = record.totals[MScoreRecord::kTotalAll];
    if (kind.multiplayer) {
        if (kind.sessionKind == 0 && kind.ranked) {
            int32_t& score = multiScores[missionName];
            score = static_cast<int32_t>(std::clamp<int64_t>(int64_t{score} + total, INT32_MIN, INT32_MAX));
        }
        return;
    }
    int32_t& best = singleBestScores[missionName];
    best = std::max(best, total);
}

MScoreFiles::CampaignTotal MScoreFiles::GetCampaignTotal(const cString& currentMission, int32_t unitedStatesMissions,
                                                         int32_t japaneseMissions) {
    CampaignTotal result;
    const char* name = currentMission.CStr();
    int32_t length = 0;
    const char* prefix = nullptr;
    if (std::strncmp(name, "IJN", 3) == 0) {
        prefix = "IJN";
        length = japaneseMissions;
    } else if (std::strncmp(name, "USN", 3) == 0) {
        prefix = "USN";
        length = unitedStatesMissions;
    } else {
        return result;
    }
    result.valid = true;
    int64_t total = 0;
    for (int32_t n = 1; n <= length; ++n) {
        char mission[16];
        std::snprintf(mission, sizeof(mission), "%s%02d", prefix, n);
        const MScoreRecord& sum = missionScores[cString(mission)].sum;
        if (sum.playTime == 0.0f || sum.missionCompleted == 0) continue;
        total += *std::max_element(std::begin(sum.scorePerDifficulty), std::end(sum.scorePerDifficulty));
    }
    result.total = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    return result;
}
