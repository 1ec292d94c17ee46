#include "mission/RadioMessage.h"

#include "files/FileSystem.h"
#include "media/SoundContainer.h"
#include "script/ScriptValue.h"

#include <string>

const char* const kVoiceSlotFolders[kVoiceSlotCount] = {
    "sound/messages/LANGUAGE/streamed_dialogs/",
    "sound/messages/LANGUAGE/english/",
    "sound/messages/LANGUAGE/japanese/",
    "sound/messages/other/",
};

int32_t VoiceSlotForParty(int32_t party) {
    if (party == 0) return 1;
    if (party == 1) return 2;
    return 3;
}

namespace {

// The longest subtitle list read from one message; a table that never ends stops here.
constexpr int32_t kMaxLines = 256;

cString TextField(const cScriptValue& table, const char* key) {
    cString out;
    table.Field(key).ToStringOr(out, "");
    return out;
}

float NumberAt(const cScriptValue& line, int32_t n) {
    return line.Index(n).ToFloatOr(0.0f);
}

cString TextAt(const cScriptValue& line, int32_t n) {
    cString out;
    line.Index(n).ToStringOr(out, "");
    return out;
}

bool HasFile(const cString& path) {
    cFileSystem* files = GetFileSystem();
    return files && files->FileExists(path);
}

cRefPtr<cSoundResource> FindBank(const cString& path) {
    cSoundContainer* container = cSoundContainer::Instance();
    if (!container) return {};
    return container->Find(path);
}

} // namespace

void RadioMessage::Read(const cScriptValue& table, const VoiceSlotFlags& slots, const cString& voiceFolder) {
    text = TextField(table, "text");
    const cScriptValue subtitles = table.Field("subtitles");
    if (subtitles.IsTable()) {
        for (int32_t i = 1; i <= kMaxLines; ++i) {
            const cScriptValue entry = subtitles.Index(i);
            if (entry.IsNil() || entry.IsInvalid()) break;
            lines.resize(static_cast<size_t>(i));
            RadioSubtitleLine& line = lines.back();
            line = {};
            // An entry that is no list reads as an empty line.
            if (!entry.IsTable()) continue;
            line.text = TextAt(entry, 1);
            line.start = NumberAt(entry, 2);
            line.end = NumberAt(entry, 3);
            line.endScript = TextAt(entry, 4);
            line.alwaysShow = entry.Index(5).ToBoolOr(false);
        }
    }
    voice = TextField(table, "voice");
    if (voice.Length() == 0) {
        voiceState = -1;
        return;
    }
    std::string name = voice.CStr();
    const size_t tutorials = name.find("tutorials");
    if (tutorials != std::string::npos) name.insert(tutorials + 9, std::string("/") + voiceFolder.CStr());
    voice = cString(name.c_str());
    const std::string actor = TextField(table, "actor").CStr();
    voiceState = 0;
    needsStream = true;
    for (int32_t slot = 0; slot < kVoiceSlotCount; ++slot) {
        banks[static_cast<size_t>(slot)].Reset();
        if (!slots[static_cast<size_t>(slot)]) continue;
        std::string folder = kVoiceSlotFolders[slot];
        for (size_t at = folder.find("LANGUAGE"); at != std::string::npos; at = folder.find("LANGUAGE", at))
            folder.replace(at, 8, voiceFolder.CStr());
        std::string first = folder + actor;
        if (first.empty() || first.back() != '/') first += '/';
        first += name + ".fsb";
        const cString second((folder + name + ".fsb").c_str());
        for (const cString& path : {cString(first.c_str()), second}) {
            if (!HasFile(path)) continue;
            banks[static_cast<size_t>(slot)] = FindBank(path);
            needsStream = false;
            break;
        }
    }
    if (needsStream && streamPath.Length() == 0) {
        const cString candidate(("sound/messages/streamed_dialogs/" + name + ".fsb").c_str());
        if (HasFile(candidate)) streamPath = candidate;
    }
}

void RadioMessage::MarkUnloaded() {
    text = text.Concat(cString(" (Unloaded message!)"));
    voiceState = -1;
    for (auto& bank : banks)
        bank.Reset();
}
