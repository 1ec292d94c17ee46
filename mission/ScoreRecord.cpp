#include "mission/ScoreRecord.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"

void MScoreRecord::Write(cPropertySink& writer) const {
    writer.WriteField("play_time", cTypedValue::Float(playTime));
    if (missionCompleted != 0) writer.WriteField("mission_completed", cTypedValue::Int(missionCompleted));
    writer.WriteField("difficulty", cTypedValue::Int(difficulty));
}

void MScoreRecord::Read(cPropertyVisitor& reader, int32_t profileVersion) {
    if (profileVersion < 2) return;
    reader.Read("play_time", cTypedRef::Float(&playTime));
    reader.ReadOr("mission_completed", cTypedRef::Int(&missionCompleted), cTypedValue::Int(0));
    reader.ReadOr("difficulty", cTypedRef::Int(&difficulty), cTypedValue::Int(0));
}

bool IsBadgeCode(const cString& code) {
    if (code.Length() < 2) return false;
    const char* text = code.CStr();
    return text[0] == 'B' && (text[1] == 'U' || text[1] == 'W' || text[1] == 'M' || text[1] == 'O');
}
