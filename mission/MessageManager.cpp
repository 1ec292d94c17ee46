#include "mission/MessageManager.h"

#include "core/DebugLog.h"
#include "files/FileBlock.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "world/LoadingProgress.h"

#include <string>
#include <vector>

namespace {

cString MapKey(const cString& name, int32_t index) {
    return cString((std::string(name.CStr()) + "#" + std::to_string(index)).c_str());
}

// Voice slots 0 (streamed dialogues) and 3 (others) serve the maps.
constexpr VoiceSlotFlags kMapSlots = {true, false, false, true};

MMessageManager* current = nullptr;

} // namespace

MMessageManager* GetMessageManager() {
    return current;
}

MMessageManager::MMessageManager() {
    current = this;
}

MMessageManager::~MMessageManager() {
    if (current == this) current = nullptr;
}

void MMessageManager::Load(bool withVoiceBank) {
    ++loadCount;
    voiceBankLoaded = withVoiceBank;
    VoiceSlotFlags slots{};
    if (withVoiceBank) slots[static_cast<size_t>(VoiceSlotForParty(localParty))] = true;
    ReadReadingTimes();
    ReadMessageFile(true, cString(kMessagesFile), slots, -1);
}

void MMessageManager::ReadReadingTimes() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(cString(kDialogGlobalsFile), false);
    const cScriptValue globals = context.Globals();
    readingBase = globals.Field("TempWaitBase").ToFloatOr(0.0f);
    readingPerCharacter = globals.Field("TempCharWait").ToFloatOr(0.0f);
}

void MMessageManager::ReadMessageFile(bool load, const cString& fileName, const VoiceSlotFlags& slots, int32_t index) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return;
    context.RunFileAll(fileName, false);
    cScriptValue table = context.Globals().Field("Messages");
    if (index >= 0 && table.IsTable()) table = table.Index(index);
    if (!table.IsTable()) {
        DebugPrintf("Messages: %s holds no message table%s", fileName.CStr(), index >= 0 ? " at that index" : "");
        return;
    }
    // The ids first: reading a message must not disturb the walk over the keys.
    std::vector<cString> ids;
    {
        cScriptValue key, value;
        for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
            if (!key.IsString() || !value.IsTable()) continue;
            if (static_cast<int32_t>(ids.size()) >= kMaxIds) {
                DebugPrintf("Messages: %s holds more than %d ids, the rest are left out", fileName.CStr(), kMaxIds);
                key.Release();
                value.Release();
                break;
            }
            ids.emplace_back(key.ToString());
        }
    }
    const size_t count = ids.size();
    for (size_t i = 0; i < count; ++i) {
        LoadingProgressStep(4, static_cast<float>(i) / static_cast<float>(count));
        const cString& id = ids[i];
        if (load) {
            RadioMessage* record = nullptr;
            {
                std::lock_guard<std::mutex> guard(tableLock);
                std::unique_ptr<RadioMessage>& slot = messageTable[id];
                if (!slot) slot = std::make_unique<RadioMessage>();
                record = slot.get();
            }
            const cScriptValue entry = table.Field(id.CStr());
            record->Read(entry, slots, voiceFolder);
        } else {
            std::lock_guard<std::mutex> guard(tableLock);
            const auto found = messageTable.find(id);
            if (found != messageTable.end()) found->second->MarkUnloaded();
        }
    }
}

bool MMessageManager::IsValidMapName(const cString& name) {
    if (name.Length() == 0) return false;
    for (const char* c = name.CStr(); *c; ++c) {
        const bool ok =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' || *c == '-';
        if (!ok) return false;
    }
    return true;
}

cString MMessageManager::MessageMapPath(const cString& name) {
    return cString("Scripts/datatables/messagemaps/").Concat(name).Concat(cString(".lua"));
}

bool MMessageManager::IsMapLoaded(const cString& name, int32_t index) const {
    return loadedMaps.count(MapKey(name, index)) != 0;
}

bool MMessageManager::LoadMessageMap(const cString& name, int32_t index) {
    if (!IsValidMapName(name)) {
        DebugPrintf("LoadMessageMap: \"%s\" is no map name", name.CStr());
        return false;
    }
    const cString key = MapKey(name, index);
    if (loadedMaps.count(key)) return true;
    if (languageWalk) {
        languageWalk([&](const cString& language) {
            cRefPtr<cFileBlock> languageBlock = cFileBlock::Open(language.Concat(cString("_")).Concat(key));
            ReadMessageFile(true, MessageMapPath(name), kMapSlots, index);
            ReadMessageFile(false, MessageMapPath(name), kMapSlots, index);
        });
    }
    cRefPtr<cFileBlock> block = cFileBlock::Open(cString("englishauthentic_").Concat(key));
    loadedMaps.insert(key);
    ReadMessageFile(true, MessageMapPath(name), kMapSlots, index);
    return true;
}

void MMessageManager::UnloadMessageMap(const cString& name, int32_t index) {
    if (!IsValidMapName(name)) return;
    const auto found = loadedMaps.find(MapKey(name, index));
    if (found == loadedMaps.end()) return;
    loadedMaps.erase(found);
    ReadMessageFile(false, MessageMapPath(name), VoiceSlotFlags{}, index);
}

const RadioMessage* MMessageManager::Lookup(const cString& id) const {
    std::lock_guard<std::mutex> guard(tableLock);
    const auto found = messageTable.find(id);
    return found == messageTable.end() ? nullptr : found->second.get();
}

RadioMessage* MMessageManager::FindMessage(const cString& id) {
    std::lock_guard<std::mutex> guard(tableLock);
    std::unique_ptr<RadioMessage>& record = messageTable[id];
    if (record) return record.get();
    record = std::make_unique<RadioMessage>();
    record->text = id;
    record->voiceState = -1;
    RadioSubtitleLine line;
    line.text = cString("<").Concat(id).Concat(cString(">"));
    line.alwaysShow = true;
    line.end = readingBase + readingPerCharacter * static_cast<float>(line.text.Length());
    record->lines.push_back(line);
    return record.get();
}
