#include "app/PlayerProfile.h"

#include "app/Checkpoint.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/OptionsFile.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "files/SaveData.h"
#include "script/SaveScriptState.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextWriter.h"
#include "script/WaitForSaveData.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The request in progress: the caller's callback, the profile it works on and whether the
// running mission's checkpoint goes once the save has succeeded.
MPlayerProfile::tCallback g_pendingCallback = nullptr;
MPlayerProfile* g_requestProfile = nullptr;
bool g_clearCheckpoint = false;

void CallPending() {
    const MPlayerProfile::tCallback callback = g_pendingCallback;
    g_pendingCallback = nullptr;
    if (callback) callback();
}

bool HasFailed(const cSaveData* saveData) {
    return !saveData || saveData->GetStatus() == cSaveData::kStatusFailed;
}

// The save data when a new request can start on it.
cSaveData* IdleSaveData() {
    cSaveData* saveData = cSaveData::Instance();
    return saveData && saveData->IsSettled() ? saveData : nullptr;
}

void WriteStrings(cPropertySink& writer, const char* tableName, const std::vector<cString>& strings) {
    writer.BeginTable(tableName);
    int32_t index = 0;
    for (const cString& text : strings)
        writer.WriteField(cPropertyKey::Index(index++), cTypedValue::Text(text.CStr()));
    writer.EndTable();
}

template <class Container> std::vector<cString> ToVector(const Container& strings) {
    return std::vector<cString>(strings.begin(), strings.end());
}

// Calls add with the strings under the indices 0, 1, 2 ... of the reader's current table, for as
// long as the index is present.
template <class Add> void ReadStrings(cPropertyVisitor& reader, Add add) {
    for (int32_t i = 0; reader.HasField(cPropertyKey::Index(i)); ++i) {
        cString text;
        reader.Read(cPropertyKey::Index(i), cTypedRef::String(&text));
        add(text);
    }
}

// Profile request steps.

// The log line of a profile that reached its file.
void NoteWritten(cSaveData* saveData) {
    if (saveData->GetStatus() == cSaveData::kStatusIdle && g_requestProfile)
        DebugPrintf("profile written %s", g_requestProfile->StorageName().CStr());
}

void OnSaveDone(cSaveData* saveData) {
    NoteWritten(saveData);
    if (g_clearCheckpoint && saveData->GetStatus() == cSaveData::kStatusIdle && g_requestProfile) {
        g_clearCheckpoint = false;
        GetCheckpointSave()->Clear(*g_requestProfile);
    }
    CallPending();
}

void OnSaveBegun(cSaveData* saveData) {
    if (HasFailed(saveData) || !g_requestProfile) {
        CallPending();
        return;
    }
    cScriptTextWriter writer;
    g_requestProfile->Write(writer);
    WaitForSaveData(OnSaveDone);
}

void FailCreate() {
    if (g_requestProfile) g_requestProfile->ResetStorageName();
    CallPending();
}

void OnCreateDone(cSaveData* saveData) {
    if (HasFailed(saveData) && g_requestProfile) g_requestProfile->ResetStorageName();
    if (!HasFailed(saveData)) NoteWritten(saveData);
    CallPending();
}

void OnCreateOptionsWritten(cSaveData* saveData) {
    if (HasFailed(saveData) || !g_requestProfile) {
        FailCreate();
        return;
    }
    cScriptTextWriter writer;
    g_requestProfile->Write(writer);
    WaitForSaveData(OnCreateDone);
}

void OnCreateBegun(cSaveData* saveData) {
    if (HasFailed(saveData)) {
        FailCreate();
        return;
    }
    // The new slot's first file is the player's options.
    cScriptTextWriter writer;
    MOptionsFile::WriteProfileOptions(writer);
    WaitForSaveData(OnCreateOptionsWritten);
}

void OnLoadDone(cSaveData* saveData) {
    MPlayerProfile* profile = g_requestProfile;
    cScriptContext* saved = GetSaveScriptContext();
    if (!profile || HasFailed(saveData) || !saved || !saved->State()) {
        if (profile) profile->SetNewPlayerDefaults();
        CallPending();
        return;
    }
    {
        cScriptTableReader reader(saved->Globals());
        profile->Read(reader);
    }
    DebugPrintf("profile read %s", profile->StorageName().CStr());
    // Reading the checkpoint headers may have put the checkpoint text's state in place of the
    // profile's; whichever is there now is done with.
    if (cScriptContext* state = GetSaveScriptContext()) state->CloseState();
    // The player's options stored beside the profile come next; they call the caller back.
    const MPlayerProfile::tCallback callback = g_pendingCallback;
    g_pendingCallback = nullptr;
    g_Options.LoadFromProfile(callback);
    g_Options.Apply();
}

} // namespace

MPlayerProfile::MPlayerProfile() : scores(std::make_unique<MScoreFiles>()) {
    SetNewPlayerDefaults();
}

MPlayerProfile::~MPlayerProfile() {
    if (g_requestProfile == this) g_requestProfile = nullptr;
}

void MPlayerProfile::SetNewPlayerDefaults() {
    storageName.Release();
    name = kNewPlayerName;
    onlineName.Release();
    voice = true;
    difficulty = 1;
    selectedDifficulty = 1;
    scores = std::make_unique<MScoreFiles>();
    lastMission.Release();
    lastScene.Release();
    lastResult = MScoreRecord();
    selectedMissionId.Release();
    unlocks.clear();
    pendingUnlocks.clear();
    seenUnlocks.clear();
    awards.clear();
    bonusList.clear();
    checkpointHeaders.clear();
    JapanNoseArt = 1;
    AlliedNoseArt = 1;
    awards["RANK"] = 1;
    seenHints.clear();
    ResetLobbyFilters();
    totalScore = -1;
    DropRateDC = 0;
    DropRateTC = 0;
    extraStrings.clear();
    sessionFilterMaskA = 0;
    sessionFilterMaskB = 0;
    // The player's options kept with the profile start over too.
    g_Options.ResetGameplay();
    g_Options.ResetVolumes();
    g_Options.ResetControls();
}

void MPlayerProfile::Write(cPropertySink& writer) {
    writer.BeginTable(kTableName);
    writer.WriteField("Name", cTypedValue::Text(name.CStr()));
    version = std::max(version, kVersion);
    writer.WriteField("Version", cTypedValue::Int(version));
    writer.WriteField("Voice", cTypedValue::Bool(voice));
    writer.WriteField("Difficulty", cTypedValue::Int(difficulty));
    writer.WriteField("SelectedDifficulty", cTypedValue::Int(selectedDifficulty));
    writer.WriteField("JapanNoseArt", cTypedValue::Int(JapanNoseArt));
    writer.WriteField("AlliedNoseArt", cTypedValue::Int(AlliedNoseArt));
    writer.WriteField("DropRateTC", cTypedValue::Int(DropRateTC));
    writer.WriteField("DropRateDC", cTypedValue::Int(DropRateDC));
    writer.WriteField("SelectedMissionID", cTypedValue::Text(selectedMissionId.CStr()));
    WriteStrings(writer, "Bonus", bonusList);
    WriteStrings(writer, "Unlocks", ToVector(unlocks));
    if (!seenUnlocks.empty()) WriteStrings(writer, "SeenUnlocks", ToVector(seenUnlocks));
    if (!seenHints.empty()) WriteStrings(writer, "AllSeenHints", ToVector(seenHints));
    if (arraySize != 0) {
        writer.BeginTable("SavedLobbyFilters");
        writer.WriteField("filterPlayerCount", cTypedValue::Int(filterPlayerCount));
        writer.WriteField("filterFreeSlots", cTypedValue::Int(filterFreeSlots));
        writer.WriteField("filterLatency", cTypedValue::Int(filterLatency));
        writer.WriteField("arraySize", cTypedValue::Int(arraySize));
        int32_t index = 0;
        for (const bool flag : lobbyFlags)
            writer.WriteField(cPropertyKey::Index(index++), cTypedValue::Bool(flag));
        writer.EndTable();
    }
    writer.BeginTable("Achievements");
    if (awards.empty()) writer.WriteField("RANK", cTypedValue::Int(1));
    for (const auto& [code, count] : awards)
        writer.WriteField(code.CStr(), cTypedValue::Int(count));
    writer.EndTable();
    writer.BeginTable("Score");
    scores->Write(writer);
    writer.EndTable();
    if (HasLastResult()) {
        writer.WriteField("LastMission", cTypedValue::Text(lastMission.CStr()));
        writer.WriteField("LastScene", cTypedValue::Text(lastScene.CStr()));
        writer.BeginTable("LastResult");
        lastResult.Write(writer);
        writer.WriteField("condition_message", cTypedValue::Text(lastResult.conditionMessage.CStr()));
        writer.EndTable();
    }
    writer.EndTable();
}

void MPlayerProfile::KeepLastResult(const cString& mission, const cString& scene, const MScoreRecord& record) {
    lastMission = mission;
    lastScene = scene;
    lastResult = record;
}

void MPlayerProfile::Read(cPropertyVisitor& reader) {
    ReadTables(reader);
    // Last: it replaces the save data's script state, in which the profile text ran.
    GetCheckpointSave()->ReadHeader(*this);
}

void MPlayerProfile::ReadTables(cPropertyVisitor& reader) {
    reader.EnterTable(kTableName);
    reader.ReadOr("Version", cTypedRef::Int(&version), cTypedValue::Int(0));
    reader.Read("Voice", cTypedRef::Bool(&voice));
    reader.Read("Difficulty", cTypedRef::Int(&difficulty));
    reader.ReadOr("SelectedDifficulty", cTypedRef::Int(&selectedDifficulty), cTypedValue::Int(difficulty));
    reader.ReadOr("JapanNoseArt", cTypedRef::Int(&JapanNoseArt), cTypedValue::Int(1));
    reader.ReadOr("AlliedNoseArt", cTypedRef::Int(&AlliedNoseArt), cTypedValue::Int(1));
    reader.Read("SelectedMissionID", cTypedRef::String(&selectedMissionId));
    if (reader.HasField("DropRateTC")) reader.Read("DropRateTC", cTypedRef::Int(&DropRateTC));
    if (reader.HasField("DropRateDC")) reader.Read("DropRateDC", cTypedRef::Int(&DropRateDC));

    if (reader.HasField("Bonus")) {
        bonusList.clear();
        reader.EnterTable("Bonus");
        ReadStrings(reader, [this](const cString& id) { bonusList.push_back(id); });
        reader.LeaveTable();
    }
    unlocks.clear();
    reader.EnterTable("Unlocks");
    ReadStrings(reader, [this](const cString& unlock) { unlocks.insert(unlock); });
    reader.LeaveTable();
    seenUnlocks.clear();

    // An automated run starts every mission as if no hint had been seen.
    if (GetAutomation()->IsActive()) seenHints.clear();
    if (reader.HasField("AllSeenHints")) {
        reader.EnterTable("AllSeenHints");
        ReadStrings(reader, [this](const cString& id) { seenHints.push_back(id); });
        reader.LeaveTable();
        if (static_cast<int32_t>(seenHints.size()) > kMaxSeenHints) seenHints.clear();
    }

    if (reader.HasField("SavedLobbyFilters")) {
        lobbyFlags.clear();
        reader.EnterTable("SavedLobbyFilters");
        reader.ReadOr("filterPlayerCount", cTypedRef::Int(&filterPlayerCount), cTypedValue::Int(0));
        reader.ReadOr("filterFreeSlots", cTypedRef::Int(&filterFreeSlots), cTypedValue::Int(0));
        reader.ReadOr("filterLatency", cTypedRef::Int(&filterLatency), cTypedValue::Int(0));
        reader.ReadOr("arraySize", cTypedRef::Int(&arraySize), cTypedValue::Int(0));
        for (int32_t i = 0; i < arraySize && reader.HasField(cPropertyKey::Index(i)); ++i) {
            bool flag = false;
            reader.Read(cPropertyKey::Index(i), cTypedRef::Bool(&flag));
            lobbyFlags.push_back(flag);
        }
        reader.LeaveTable();
    } else {
        ResetLobbyFilters();
    }

    if (reader.HasField("SeenUnlocks")) {
        reader.EnterTable("SeenUnlocks");
        ReadStrings(reader, [this](const cString& unlock) { seenUnlocks.insert(unlock); });
        reader.LeaveTable();
    }

    // Awards come as a map {code = count} or as a list {[0] = code, ...} of codes held once; the
    // list form's codes are read in order of a running index, whatever numbers its keys have.
    // Keys beyond the reader's listing (250) are ignored.
    awards.clear();
    if (reader.HasField("Achievements")) {
        reader.EnterTable("Achievements");
        cTypedValueList keys;
        reader.ReadList(keys);
        int32_t listed = 0;
        for (int32_t i = 0; i < keys.count; ++i) {
            const cTypedValue& key = keys.entries[i];
            if (key.type == kTypeString) {
                int32_t count = 0;
                reader.Read(key.text, cTypedRef::Int(&count));
                awards[cString(key.text)] = count;
            } else if (key.type == kTypeInt) {
                cString code;
                reader.Read(cPropertyKey::Index(listed++), cTypedRef::String(&code));
                if (code.Length() != 0) awards[code] = 1;
            }
        }
        reader.LeaveTable();
    }

    scores = std::make_unique<MScoreFiles>();
    reader.EnterTable("Score");
    scores->Read(reader, version);
    reader.LeaveTable();
    lastMission.Release();
    lastScene.Release();
    lastResult = MScoreRecord();
    if (reader.HasField("LastMission") && reader.HasField("LastResult")) {
        reader.Read("LastMission", cTypedRef::String(&lastMission));
        // Profiles written before the scene was kept have none.
        if (reader.HasField("LastScene")) reader.Read("LastScene", cTypedRef::String(&lastScene));
        reader.EnterTable("LastResult");
        lastResult.Read(reader, version);
        if (reader.HasField("condition_message"))
            reader.Read("condition_message", cTypedRef::String(&lastResult.conditionMessage));
        reader.LeaveTable();
    }
    reader.LeaveTable();
    totalScore = scores->GetMultiScoresSum();
    checkpointHeaders.clear();
}

void MPlayerProfile::ResetLobbyFilters() {
    filterPlayerCount = 0;
    filterFreeSlots = 0;
    filterLatency = 0;
    arraySize = kLobbyFlagCount;
    lobbyFlags.assign(kLobbyFlagCount, false);
    std::fill(lobbyFlags.begin(), lobbyFlags.begin() + kLobbyFlagsOn, true);
}

void MPlayerProfile::SetName(const cString& text) {
    name = text;
    UpdateShownName();
}

void MPlayerProfile::SetOnlineName(const cString& text) {
    onlineName = text;
    UpdateShownName();
}

void MPlayerProfile::UpdateShownName() const {
    if (!g_Game) return;
    const cString& shown = ShownName();
    const size_t length = std::min<size_t>(static_cast<size_t>(shown.Length()), kShownNameSize - 1);
    std::memcpy(g_Game->playerName, shown.CStr(), length);
    g_Game->playerName[length] = '\0';
}

void MPlayerProfile::Save(bool clearCheckpoint, tCallback callback) {
    cSaveData* saveData = IdleSaveData();
    if (HasStorageName() && saveData && saveData->IsStorageReady()) {
        g_pendingCallback = callback;
        g_requestProfile = this;
        g_clearCheckpoint = clearCheckpoint;
        saveData->RequestSave(storageName, cSaveData::kKindPlayer);
        WaitForSaveData(OnSaveBegun);
        return;
    }
    if (clearCheckpoint) GetCheckpointSave()->Clear(*this);
    if (callback) callback();
}

void MPlayerProfile::Create(const cString& storage, tCallback callback, bool force) {
    const bool needed = force || storageName.CompareNoCase(storage);
    storageName = storage;
    g_pendingCallback = callback;
    g_requestProfile = this;
    if (!needed) return;
    cSaveData* saveData = IdleSaveData();
    if (!saveData) {
        FailCreate();
        return;
    }
    saveData->RequestSaveNewSlot(storageName);
    WaitForSaveData(OnCreateBegun);
}

void MPlayerProfile::Load(const cString& storage, tCallback callback) {
    storageName = storage;
    cSaveData* saveData = IdleSaveData();
    if (saveData && saveData->FileExistsInSlot(storageName, cSaveData::kKindPlayer)) {
        g_pendingCallback = callback;
        g_requestProfile = this;
        saveData->RequestLoad(storageName, cSaveData::kKindPlayer);
        WaitForSaveData(OnLoadDone);
        return;
    }
    SetNewPlayerDefaults();
    if (callback) callback();
}

void MPlayerProfile::LoadLast(tCallback callback) {
    cSaveData* saveData = IdleSaveData();
    cString newest;
    if (saveData) saveData->FindNewestSlot(newest);
    if (newest.Length() != 0 && saveData->FileExistsInSlot(newest, cSaveData::kKindPlayer)) {
        Load(newest, callback);
        return;
    }
    if (callback) callback();
}

void MPlayerProfile::SaveOrCreate(bool clearCheckpoint, tCallback callback) {
    if (HasStorageName()) {
        Save(clearCheckpoint, callback);
        return;
    }
    if (clearCheckpoint) GetCheckpointSave()->Clear(*this);
    Create(cString(kDefaultStorageName), callback, true);
}

bool MPlayerProfile::IsHintSeen(const cString& id) const {
    return std::any_of(seenHints.begin(), seenHints.end(),
                       [&id](const cString& seen) { return seen.EqualsNoCaseStr(id); });
}

void MPlayerProfile::AddSeenHint(const cString& id) {
    RemoveNoCase(seenHints, id);
    seenHints.push_back(id);
}

void MPlayerProfile::RemoveSeenHint(const cString& id) {
    RemoveNoCase(seenHints, id);
}

bool MPlayerProfile::IsCheckpointUnitAvailable(const cString& key) const {
    const auto found = checkpointHeaders.find(key);
    if (found == checkpointHeaders.end()) return false;
    if (found->second.replacingClass == -1) return true;
    cScriptContext* context = GetGameScriptContext();
    return context && context->Globals().Field("VehicleClass").Index(found->second.replacingClass).IsTable();
}

void MPlayerProfile::SetLobbyFilters(int32_t playerCount, int32_t freeSlots, int32_t latency, const uint8_t* flags,
                                     int32_t count) {
    filterPlayerCount = playerCount;
    filterFreeSlots = freeSlots;
    filterLatency = latency;
    count = flags ? std::max(count, 0) : 0;
    lobbyFlags.assign(flags, flags + count);
    arraySize = count;
}

bool MPlayerProfile::IsAnyUnlocked(const cString& list) const {
    // The whole list is read, however long: a name cut off at a buffer's end would test a
    // different name.
    const std::string text(list.CStr(), static_cast<size_t>(list.Length()));
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(" ,", start), text.size());
        if (end > start) {
            const cString unlockName(text.substr(start, end - start).c_str());
            if (scores->HasScore(unlockName) || unlocks.count(unlockName) != 0 ||
                pendingUnlocks.count(unlockName) != 0 || GetAward(unlockName) > 0)
                return true;
        }
        start = end + 1;
    }
    return false;
}

bool MPlayerProfile::AreAllUnlocked(const std::vector<cString>& lists) const {
    return std::all_of(lists.begin(), lists.end(), [this](const cString& list) { return IsAnyUnlocked(list); });
}

bool MPlayerProfile::HasNewUnlocks() const {
    return std::any_of(pendingUnlocks.begin(), pendingUnlocks.end(),
                       [this](const cString& unlock) { return unlocks.count(unlock) == 0; });
}

void MPlayerProfile::CommitPendingUnlocks() {
    unlocks.insert(pendingUnlocks.begin(), pendingUnlocks.end());
    pendingUnlocks.clear();
}

int32_t MPlayerProfile::GetAward(const cString& code) const {
    const auto found = awards.find(code);
    return found != awards.end() ? found->second : 0;
}

void MPlayerProfile::RaiseAward(const cString& code, int32_t value) {
    const auto [entry, inserted] = awards.try_emplace(code, value);
    if (!inserted) entry->second = std::max(entry->second, value);
}

void MPlayerProfile::MergeAwards(bool overwrite) {
    const MScoreRecord* record = g_Game ? g_Game->GetActivePlayerRecord() : nullptr;
    if (!record) return;
    for (const auto& [code, count] : record->awards) {
        const bool badge = IsBadgeCode(code);
        if (!overwrite && badge) {
            awards[code] += count;
        } else if (code.EqualsNoCase("RANK")) {
            int32_t& rank = awards[code];
            rank = std::max(rank, count);
        } else if (!badge) {
            awards[code] = count;
        }
    }
}

int32_t MPlayerProfile::GetRankEntry() {
    return awards["RANK"];
}

void MPlayerProfile::GrantBonus(const cString& id, const cString& title, const cString& body, int32_t number) {
    if (AddBonus(id)) bonusNotices.push_back({title, body, cString(), number});
}

void MPlayerProfile::GrantBonusWithText(const cString& id, const cString& title, const cString& body,
                                        const cString& extra) {
    if (AddBonus(id)) bonusNotices.push_back({title, body, extra, 0});
}

bool MPlayerProfile::AddBonus(const cString& id) {
    if (std::any_of(bonusList.begin(), bonusList.end(), [&id](const cString& had) { return had.EqualsNoCaseStr(id); }))
        return false;
    bonusList.push_back(id);
    return true;
}

int32_t MPlayerProfile::DifficultyFromName(const cString& text) {
    static constexpr const char* kNames[] = {"globals.diff_rookie", "globals.diff_regular", "globals.diff_veteran"};
    for (int32_t i = 0; i < 3; ++i)
        if (text.Length() != 0 && text.EqualsNoCase(kNames[i])) return i;
    return 0;
}
