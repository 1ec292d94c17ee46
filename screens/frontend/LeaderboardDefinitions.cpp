#include "screens/frontend/LeaderboardDefinitions.h"

#include "core/DebugLog.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

namespace {

std::vector<cString> ReadNames(const cScriptValue& list) {
    std::vector<cString> names;
    if (!list.IsTable()) return names;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = list.Index(i);
        if (!entry.IsString()) break;
        names.emplace_back(entry.ToString());
    }
    return names;
}

// A positive whole number of the table's field within 32 signed bits (0 otherwise); the ids the
// game uses all fit.
uint32_t ReadId(const cScriptValue& table, const char* name) {
    int32_t whole = 0;
    return table.Field(name).GetWholeNumber(whole) && whole > 0 ? static_cast<uint32_t>(whole) : 0;
}

} // namespace

void cLeaderboardDefinitions::Read(const cScriptValue& table) {
    boards.clear();
    campaignUnitedStates.clear();
    campaignJapanese.clear();
    loaded = true;
    if (!table.IsTable()) return;
    const cScriptValue list = table.Field("Boards");
    if (list.IsTable()) {
        for (int32_t i = 1;; ++i) {
            const cScriptValue entry = list.Index(i);
            if (!entry.IsTable()) break;
            sBoard board;
            entry.Field("Name").ToStringOr(board.name, "");
            board.viewId = ReadId(entry, "View");
            board.property = ReadId(entry, "Property");
            board.group = entry.Field("Group").ToIntOr(0);
            entry.Field("Campaign").ToStringOr(board.campaign, "");
            if (board.name.Length() == 0 || board.viewId == 0 || board.property == 0) {
                DebugPrintf("Leaderboards: board %d skipped", i);
                continue;
            }
            boards.push_back(board);
        }
    }
    campaignUnitedStates = ReadNames(table.Field("CampaignUSN"));
    campaignJapanese = ReadNames(table.Field("CampaignIJN"));
}

void cLeaderboardDefinitions::Load() {
    cScriptContext loader;
    if (!loader.Open(cScriptContext::kMaskBase, kDataScriptLimits)) {
        Read(cScriptValue());
        return;
    }
    loader.RunFileAll(cString(kFile), false);
    Read(loader.Globals().Field("Leaderboards"));
    loader.Close();
}

namespace {

cLeaderboardDefinitions& ProcessDefinitions() {
    static cLeaderboardDefinitions definitions;
    return definitions;
}

} // namespace

cLeaderboardDefinitions& GetLeaderboardDefinitions() {
    cLeaderboardDefinitions& definitions = ProcessDefinitions();
    if (!definitions.loaded) definitions.Load();
    return definitions;
}

void ForgetLeaderboardDefinitions() {
    ProcessDefinitions() = cLeaderboardDefinitions();
}
