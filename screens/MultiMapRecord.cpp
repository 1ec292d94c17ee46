#include "screens/MultiMapRecord.h"

#include "core/DebugLog.h"
#include "script/ScriptValue.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kAreaNames[sMultiMapRecord::kAreaCount] = {
    "IslandCapture1v1", "IslandCapture2v2", "IslandCapture3v3", "IslandCapture4v4", "Duel", "Escort", "Siege",
    "Competitive",
};
constexpr const char* kUnitListNames[] = {
    "multiunitsidIC1v1", "multiunitsidIC2v2",  "multiunitsidIC3v3", "multiunitsidIC4v4",
    "multiunitsidDuel",  "multiunitsidEscort", "multiunitsidSiege", "multiunitsidCompetitive",
};
// Names, keys and paths longer than this are no data of ours.
constexpr size_t kMaxMapText = 255;
// At most this many entries of a list, setting values and setting ids are read.
constexpr int32_t kMaxListEntries = 64;
constexpr int32_t kMaxSettingId = 13;
constexpr int32_t kMaxSettingValue = 255;
constexpr int32_t kPictureBaseLength = 20;

cString Text(const cScriptValue& value) {
    if (!value.IsString() && !value.IsNumber()) return {};
    const char* text = value.ToString();
    if (!text || std::strlen(text) > kMaxMapText) return {};
    return cString(text);
}

std::vector<cString> Texts(const cScriptValue& list) {
    std::vector<cString> texts;
    for (int32_t i = 1; list.IsTable() && i <= kMaxListEntries; ++i) {
        const cScriptValue entry = list.Index(i);
        if (entry.IsNil()) break;
        const cString text = Text(entry);
        if (text.Length() != 0) texts.push_back(text);
    }
    return texts;
}

// A corner {x, height, z}: three numbers, else absent.
bool Corner(const cScriptValue& value, cVector3& out) {
    if (!value.IsTable()) return false;
    float read[3] = {};
    for (int32_t i = 0; i < 3; ++i) {
        const cScriptValue component = value.Index(i + 1);
        if (!component.IsNumber()) return false;
        read[i] = component.ToFloat();
    }
    out.x = read[0];
    out.y = read[1];
    out.z = read[2];
    return true;
}

// The map's own availability: {[setting id] = {[value index] = offered}}; anything else is skipped.
void ReadUniqueSettings(const cScriptValue& table, sMultiMapRecord& record) {
    if (!table.IsTable()) return;
    record.hasUniqueSettings = true;
    cScriptValue settingKey, values;
    for (bool more = table.First(settingKey, values); more; more = table.Next(settingKey, values)) {
        int32_t setting = -1;
        if (!settingKey.GetWholeNumber(setting) || setting < 0 || setting > kMaxSettingId || !values.IsTable())
            continue;
        cScriptValue valueKey, offered;
        for (bool inner = values.First(valueKey, offered); inner; inner = values.Next(valueKey, offered)) {
            int32_t value = -1;
            if (!valueKey.GetWholeNumber(value) || value < 0 || value > kMaxSettingValue) continue;
            record.uniqueSettings[setting][value] = offered.IsBool() ? offered.ToBool() : offered.ToIntOr(0) != 0;
        }
    }
}

} // namespace

const char* sMultiMapRecord::AreaName(int32_t area) {
    return area >= 0 && area < kAreaCount ? kAreaNames[area] : "";
}

bool sMultiMapRecord::NumericId(int32_t& out) const {
    const char* text = id.CStr();
    if (!text || !*text) return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

cString sMultiMapRecord::PictureBase() const {
    std::string name = sceneFile.CStr() ? sceneFile.CStr() : "";
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t scene = name.find(".scn");
    if (scene != std::string::npos) name = name.substr(0, scene);
    if (name.size() > static_cast<size_t>(kPictureBaseLength)) name.resize(kPictureBaseLength);
    return cString(name.c_str());
}

std::vector<sMultiMapRecord> ReadMultiMapRecords(const cScriptValue& table) {
    std::vector<sMultiMapRecord> records;
    for (int32_t n = 1; table.IsTable() && n <= kMaxMultiMaps; ++n) {
        const cScriptValue entry = table.Index(n);
        if (entry.IsNil()) break;
        if (!entry.IsTable()) {
            DebugPrintf("GIMissionTree: multiplayer map %d is no table: left out", n);
            continue;
        }
        sMultiMapRecord record;
        record.id = Text(entry.Field("id"));
        record.name = Text(entry.Field("name"));
        record.descriptionKey = Text(entry.Field("description"));
        record.sceneFile = Text(entry.Field("sceneFile"));
        record.contentId = Text(entry.Field("contentID"));
        if (record.id.Length() == 0 || record.sceneFile.Length() == 0) {
            DebugPrintf("GIMissionTree: multiplayer map %d has no id or no scene file: left out", n);
            continue;
        }
        const cScriptValue sizes = entry.Field("MultiPlayMapSizes");
        for (int32_t area = 0; sizes.IsTable() && area < sMultiMapRecord::kAreaCount; ++area) {
            const std::string base = kAreaNames[area];
            sMultiMapRecord::sCorners& corners = record.areas[static_cast<size_t>(area)];
            corners.present = Corner(sizes.Field((base + "_nw").c_str()), corners.nw) &&
                              Corner(sizes.Field((base + "_se").c_str()), corners.se);
        }
        ReadUniqueSettings(entry.Field("UniqueMultiSettings"), record);
        // The sides' lists: sides[1] the United States, sides[2] Japan.
        const cScriptValue sides = entry.Field("sides");
        for (int32_t side = 0; sides.IsTable() && side < 2; ++side) {
            const cScriptValue block = sides.Index(side + 1);
            if (!block.IsTable()) continue;
            for (const char* list : kUnitListNames)
                record.unitLists[list][static_cast<size_t>(side)] = Texts(block.Field(list));
            record.hints[static_cast<size_t>(side)] = Texts(block.Field("hints"));
        }
        records.push_back(std::move(record));
    }
    return records;
}
