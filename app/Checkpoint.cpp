#include "app/Checkpoint.h"

#include "app/Game.h"
#include "units/classes/IdReplacementTable.h"
#include "app/PlayerProfile.h"
#include "core/properties/PropertySink.h"
#include "files/SaveData.h"
#include "gui/text/LocText.h"
#include "mission/Scoring.h"
#include "online/XenonSystemManager.h"
#include "script/SaveScriptState.h"
#include "script/ScriptContext.h"
#include "script/ScriptTextWriter.h"
#include "script/WaitForSaveData.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"

#include <lua.hpp>

namespace {

// Where the table last given to SaveCheckpoint is kept: in the registry of the game's script
// state, so that it lives as long as that state and no longer, whenever the writing happens.
constexpr const char* kStoredTableKey = "vardeck.checkpointTable";

// The profile whose headers the checkpoint file being loaded fills.
MPlayerProfile* g_headerProfile = nullptr;

const cString& MissionKey() {
    static const cString kNone;
    return g_Game ? g_Game->missionKey : kNone;
}

bool IsSignedIn() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    return online && online->IsSignedIn();
}

// The game's ZKT_Chk_Save, made an empty table first when it is not one.
cScriptValue GameCheckpoints(cScriptContext& context) {
    cScriptValue globals = context.Globals();
    if (!globals.Field(MCheckpoint::kTableName).IsTable()) globals.SetFieldNewTable(MCheckpoint::kTableName);
    return globals.Field(MCheckpoint::kTableName);
}

// The key of a script value as a typed key; false for keys that are neither numbers nor texts.
// A text key points into the key's string, valid while the handle lives.
bool ToPropertyKey(const cScriptValue& key, cPropertyKey& out) {
    if (key.IsString()) {
        out = cPropertyKey(key.ToString());
        return true;
    }
    if (key.IsNumber()) {
        out = cPropertyKey::Index(key.ToInt());
        return true;
    }
    return false;
}

bool IsMissionEntry(const cScriptValue& key, const cScriptValue& value) {
    return value.IsTable() && key.IsString() && MissionKey().EqualsNoCase(key.ToString());
}

// Copies and texts of script tables, bounded: tables below kMaxDepth are left out, and after
// kMaxEntries entries nothing more is taken. The walk copies every table it meets, so these bounds
// are what keeps a table holding itself, or tables shared over and over, from running forever.
class cBoundedWalk {
public:
    void Copy(const cScriptValue& target, const cScriptValue& key, const cScriptValue& value, int32_t depth) {
        cPropertyKey targetKey(nullptr);
        if (!ToPropertyKey(key, targetKey) || !Take()) return;
        if (value.IsBool()) {
            target.SetTyped(targetKey, cTypedValue::Bool(value.ToBool()));
        } else if (value.IsNumber()) {
            target.SetTyped(targetKey,
                            value.IsInteger() ? cTypedValue::Int(value.ToInt()) : cTypedValue::Float(value.ToFloat()));
        } else if (value.IsString()) {
            target.SetTyped(targetKey, cTypedValue::Text(value.ToString()));
        } else if (value.IsTable() && depth < MCheckpoint::kMaxDepth) {
            target.NewTableAt(targetKey);
            const cScriptValue child = target.GetChild(targetKey);
            CopyAll(child, value, depth + 1);
        }
    }

    void CopyAll(const cScriptValue& target, const cScriptValue& source, int32_t depth) {
        cScriptValue key;
        cScriptValue value;
        for (bool more = source.First(key, value); more && left > 0; more = source.Next(key, value))
            Copy(target, key, value, depth);
    }

    void Write(cPropertySink& writer, const cScriptValue& key, const cScriptValue& value, int32_t depth) {
        cPropertyKey textKey = cPropertyKey::Index(0);
        ToPropertyKey(key, textKey);
        if (!Take()) return;
        if (value.IsBool()) {
            writer.WriteField(textKey, cTypedValue::Bool(value.ToBool()));
        } else if (value.IsNumber()) {
            writer.WriteField(textKey, value.IsInteger() ? cTypedValue::Int(value.ToInt())
                                                         : cTypedValue::Float(value.ToFloat()));
        } else if (value.IsString()) {
            writer.WriteField(textKey, cTypedValue::Text(value.ToString()));
        } else if (value.IsTable() && depth < MCheckpoint::kMaxDepth) {
            writer.BeginTable(textKey);
            WriteAll(writer, value, depth + 1);
            writer.EndTable();
        }
    }

    void WriteAll(cPropertySink& writer, const cScriptValue& source, int32_t depth) {
        cScriptValue key;
        cScriptValue value;
        for (bool more = source.First(key, value); more && left > 0; more = source.Next(key, value))
            Write(writer, key, value, depth);
    }

private:
    bool Take() {
        if (left <= 0) return false;
        --left;
        return true;
    }

    int32_t left = MCheckpoint::kMaxEntries;
};

// The header of a stored checkpoint table: a value that is not a number (or, for the name, a
// text) takes its default.
CheckpointHeader ReadHeaderOf(const cScriptValue& entry) {
    CheckpointHeader header;
    const auto readInt = [&entry](const char* name, int32_t& out) {
        const cScriptValue value = entry.Field(name);
        if (value.IsNumber() || value.IsString()) out = value.ToInt();
    };
    readInt(MCheckpoint::kDifficultyKey, header.difficulty);
    readInt(MCheckpoint::kUnlockFromKey, header.replacedClass);
    readInt(MCheckpoint::kUnlockToKey, header.replacingClass);
    const cScriptValue nameValue = entry.Field(MCheckpoint::kUnlockNameKey);
    if (nameValue.IsString() || nameValue.IsNumber()) header.replacingName = nameValue.ToString();
    return header;
}

// The shown name of a replacing class: its name key's localised text, narrowed to 8 bits.
cString ReplacingClassName(int32_t classId) {
    const MVehicleClass* vehicleClass = GetVehicleClass(classId, true);
    const cString key = vehicleClass ? vehicleClass->Name() : cString(MCheckpoint::kUnknownClassName);
    const cLocText* texts = cLocText::Instance();
    return texts ? cString::FromWide(texts->GetText(key).CStr()) : key;
}

void WriteStep(cSaveData*) {
    GetCheckpointSave()->Write();
}

void WriteAllExceptCurrentStep(cSaveData*) {
    GetCheckpointSave()->WriteAllExceptCurrent();
}

void OnHeaderLoaded(cSaveData* saveData) {
    MPlayerProfile* profile = g_headerProfile;
    g_headerProfile = nullptr;
    cScriptContext* saved = GetSaveScriptContext();
    if (!profile || !saveData || saveData->GetStatus() == cSaveData::kStatusFailed || !saved || !saved->State()) return;
    cScriptContext* game = GetGameScriptContext();
    const cScriptValue stored = saved->Globals().Field(MCheckpoint::kTableName);
    const cScriptValue target = game ? GameCheckpoints(*game) : cScriptValue();
    cBoundedWalk walk;
    cScriptValue key;
    cScriptValue value;
    for (bool more = stored.First(key, value); more; more = stored.Next(key, value)) {
        if (!key.IsString() && !key.IsNumber()) continue;
        if (game) walk.Copy(target, key, value, 0);
        // Read as text on a copy of the slot: a number key itself stays a number for the walk.
        cString keyText;
        key.ReadInto(cTypedRef::String(&keyText));
        profile->SetCheckpointHeader(keyText, ReadHeaderOf(value));
    }
}

} // namespace

MCheckpoint* GetCheckpointSave() {
    return MCheckpoint::GetOrCreate();
}

void MCheckpoint::CopyEntry(const cScriptValue& target, const cScriptValue& key, const cScriptValue& value) {
    cBoundedWalk().Copy(target, key, value, 0);
}

void MCheckpoint::WriteEntry(cPropertySink& writer, const cScriptValue& key, const cScriptValue& value) {
    cBoundedWalk().Write(writer, key, value, 0);
}

bool MCheckpoint::Save(const cScriptValue& table) {
    cScriptContext* context = GetGameScriptContext();
    if (!context || !table.IsTable()) return false;
    lua_State* state = context->State();
    if (!lua_checkstack(state, 1)) return false;
    table.Push();
    lua_setfield(state, LUA_REGISTRYINDEX, kStoredTableKey);
    hasData = true;
    cSaveData* saveData = cSaveData::Instance();
    if (!IsSignedIn() || !g_Game || !saveData || !saveData->IsSettled()) {
        Write();
        return true;
    }
    saveData->RequestSave(g_Game->Profile().StorageName(), cSaveData::kKindGame);
    WaitForSaveData(WriteStep);
    return true;
}

void MCheckpoint::Write() {
    cScriptContext* context = GetGameScriptContext();
    if (!context || !g_Game || !hasData) return;
    MPlayerProfile& profile = g_Game->Profile();
    const cString& mission = MissionKey();

    CheckpointHeader header;
    header.difficulty = profile.difficulty;
    int32_t replaced = -1;
    int32_t replacing = -1;
    const cIdReplacementTable* replacements = cIdReplacementTable::Instance();
    if (replacements && replacements->FindFirstReplaced(replaced, replacing)) {
        header.replacedClass = replaced;
        header.replacingClass = replacing;
        header.replacingName = ReplacingClassName(replacing);
    }
    const float playTime = g_Game->scoring ? g_Game->scoring->GetPlayTime() : 0.0f;

    lua_State* state = context->State();
    if (!lua_checkstack(state, 1)) return;
    lua_getfield(state, LUA_REGISTRYINDEX, kStoredTableKey);
    const cScriptValue stored(context, cScriptValue::kKindSlot, lua_gettop(state), true);
    const cScriptValue checkpoints = GameCheckpoints(*context);
    checkpoints.SetFieldNewTable(mission);
    const cScriptValue entry = checkpoints.Field(mission);
    entry.SetFieldInt(kDifficultyKey, header.difficulty);
    entry.SetFieldInt(kUnlockFromKey, header.replacedClass);
    entry.SetFieldInt(kUnlockToKey, header.replacingClass);
    entry.SetFieldString(kUnlockNameKey, header.replacingName);
    entry.SetFieldFloat(kPlayTimeKey, playTime);
    cBoundedWalk().CopyAll(entry, stored, 0);
    profile.SetCheckpointHeader(mission, header);

    cSaveData* saveData = cSaveData::Instance();
    if (!IsSignedIn() || !saveData || !saveData->IsReadyForText()) return;
    cScriptTextWriter writer;
    writer.BeginTable(kTableName);
    writer.BeginTable(mission.CStr());
    writer.WriteField(kDifficultyKey, cTypedValue::Int(header.difficulty));
    writer.WriteField(kUnlockFromKey, cTypedValue::Int(header.replacedClass));
    writer.WriteField(kUnlockToKey, cTypedValue::Int(header.replacingClass));
    writer.WriteField(kUnlockNameKey, cTypedValue::Text(header.replacingName.CStr()));
    writer.WriteField(kPlayTimeKey, cTypedValue::Float(playTime));
    cBoundedWalk walk;
    walk.WriteAll(writer, stored, 0);
    writer.EndTable();
    cScriptValue key;
    cScriptValue value;
    for (bool more = checkpoints.First(key, value); more; more = checkpoints.Next(key, value))
        if (!IsMissionEntry(key, value)) walk.Write(writer, key, value, 0);
    writer.EndTable();
    WaitForSaveData(nullptr);
}

void MCheckpoint::Load(const cScriptFrame& frame) {
    cScriptContext* context = GetGameScriptContext();
    bool found = false;
    if (context) {
        const cScriptValue entry = context->Globals().Field(kTableName).Field(MissionKey());
        found = entry.IsTable();
    }
    if (!found) {
        frame.PushNil();
        return;
    }
    // The result goes on the stack first; the handles taken after it leave again before the
    // function returns, so the copy is its only result.
    const cScriptValue result = frame.NewTable();
    const cScriptValue entry = context->Globals().Field(kTableName).Field(MissionKey());
    if (g_Game && g_Game->scoring) g_Game->scoring->SetPlayTime(entry.Field(kPlayTimeKey).ToFloatOr(0.0f));
    cBoundedWalk().CopyAll(result, entry, 0);
}

void MCheckpoint::ReadHeader(MPlayerProfile& profile) {
    if (cScriptContext* game = GetGameScriptContext()) game->Globals().SetFieldNewTable(kTableName);
    cSaveData* saveData = cSaveData::Instance();
    if (!profile.HasStorageName() || !saveData || !saveData->IsSettled() ||
        !saveData->FileExistsInSlot(profile.StorageName(), cSaveData::kKindGame))
        return;
    if (cScriptContext* saved = GetSaveScriptContext()) saved->CloseState();
    g_headerProfile = &profile;
    saveData->RequestLoad(profile.StorageName(), cSaveData::kKindGame);
    WaitForSaveData(OnHeaderLoaded);
}

void MCheckpoint::Clear(MPlayerProfile& profile) {
    const cString& mission = MissionKey();
    if (cScriptContext* context = GetGameScriptContext()) {
        const cScriptValue checkpoints = context->Globals().Field(kTableName);
        checkpoints.SetFieldNil(mission);
    }
    profile.RemoveCheckpointHeader(mission);
    cSaveData* saveData = cSaveData::Instance();
    if (!profile.HasStorageName() || !saveData || saveData->GetStatus() != cSaveData::kStatusIdle ||
        !saveData->FileExistsInSlot(profile.StorageName(), cSaveData::kKindGame))
        return;
    saveData->RequestSave(profile.StorageName(), cSaveData::kKindGame);
    WaitForSaveData(WriteAllExceptCurrentStep);
}

void MCheckpoint::WriteAllExceptCurrent() {
    cSaveData* saveData = cSaveData::Instance();
    if (!saveData || !saveData->IsReadyForText()) return;
    cScriptContext* context = GetGameScriptContext();
    if (!context) {
        // Without the game's table the file would be written empty: keep it as it is.
        saveData->AbandonRequest();
        return;
    }
    const cScriptValue checkpoints = GameCheckpoints(*context);
    cScriptTextWriter writer;
    writer.BeginTable(kTableName);
    cBoundedWalk walk;
    cScriptValue key;
    cScriptValue value;
    for (bool more = checkpoints.First(key, value); more; more = checkpoints.Next(key, value))
        if (!IsMissionEntry(key, value)) walk.Write(writer, key, value, 0);
    writer.EndTable();
    WaitForSaveData(nullptr);
}
