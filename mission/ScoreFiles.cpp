#include "mission/ScoreFiles.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"

#include <algorithm>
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

int32_t MScoreFiles::GetTotalScore() const {
    int64_t total = 0;
    for (const auto& [mission, score] : multiScores)
        total += score;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void MScoreFiles::StoreResult(const cString& missionName, const MScoreRecord& record) {
    MScoreSum& sum = missionScores[missionName];
    sum.sum.playTime += record.playTime;
    if (record.missionCompleted != 0) ++sum.sum.missionCompleted;
    ++sum.count;
}
