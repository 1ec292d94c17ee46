#include "media/ControlPresetFiles.h"

#include "core/DebugLog.h"
#include "files/FileRef.h"
#include "files/FileSystem.h"
#include "media/ControlSetup.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptScramble.h"
#include "script/ScriptTableReader.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kFolderPrefixLength = 8; // "Presets/"

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// Reads the whole file when it opens, is no larger than the cap and starts with the header.
bool ReadPresetBytes(const cString& path, std::vector<char>& bytes, cString& why) {
    bytes.clear();
    cFileRef file(path, cFileArchive::kModeRead);
    if (!file || !file->IsValid()) {
        why = cString("cannot read ").Concat(path);
        return false;
    }
    uint32_t high = 0;
    const uint32_t size = file->GetSize(&high);
    if (high != 0 || size > cControlPresetFiles::kMaxFileSize) {
        why = path.Concat(" is too large for a preset");
        return false;
    }
    bytes.resize(size);
    if (size < cControlPresetFiles::kHeaderSize || file->Read(bytes.data(), size) != size ||
        std::memcmp(bytes.data(), cControlPresetFiles::kHeader, cControlPresetFiles::kHeaderSize) != 0) {
        bytes.clear();
        why = path.Concat(" has no preset header");
        return false;
    }
    return true;
}

} // namespace

bool cControlPresetFiles::IsPresetName(const cString& name) {
    if (name.Length() == 0) return false;
    for (int32_t i = 0; i < name.Length(); ++i)
        if (!IsNameCharacter(name.CStr()[i])) return false;
    return true;
}

cString cControlPresetFiles::PathOf(const cString& name) {
    if (!IsPresetName(name)) return cString();
    char path[kMaxPathLength + 1];
    const int written = std::snprintf(path, sizeof path, kPathFormat, name.CStr());
    if (written < 0 || written > kMaxPathLength) return cString();
    return cString(path);
}

cString cControlPresetFiles::NameOfPath(const cString& path) {
    if (path.Length() <= kFolderPrefixLength) return cString();
    cString name = path.Mid(kFolderPrefixLength, path.Length() - kFolderPrefixLength);
    const char* text = name.CStr();
    const int32_t length = static_cast<int32_t>(std::strlen(kExtension));
    for (int32_t i = 0; i + length <= name.Length(); ++i) {
        if (strncasecmp(text + i, kExtension, static_cast<size_t>(length)) == 0) {
            name.Erase(i, length);
            break;
        }
    }
    return name;
}

bool cControlPresetFiles::HasHeader(const cString& path) {
    cFileRef file(path, cFileArchive::kModeRead);
    if (!file || !file->IsValid()) return false;
    char header[kHeaderSize];
    return file->Read(header, kHeaderSize) == kHeaderSize && std::memcmp(header, kHeader, kHeaderSize) == 0;
}

std::vector<cString> cControlPresetFiles::List(int32_t room) {
    std::vector<cString> names;
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem || room <= 0) return names;
    for (const cString& path : fileSystem->FindFiles(cString(kFolder), cString(kExtension), false)) {
        if (static_cast<int32_t>(names.size()) >= room) break;
        const cString name = NameOfPath(path);
        if (!IsPresetName(name) || !HasHeader(path)) continue;
        names.push_back(name);
    }
    return names;
}

bool cControlPresetFiles::Apply(const cString& path, cControlSetup& setup) {
    errorText = cString();
    std::vector<char> bytes;
    if (!ReadPresetBytes(path, bytes, errorText)) {
        DebugPrintf("Control preset: %s", errorText.CStr());
        return false;
    }
    DescrambleScriptText(bytes.data(), bytes.size());
    // The preset's globals land in a state of their own; only "Preset" is read from it.
    cScriptContext target;
    if (!target.Open(cScriptContext::kMaskBase)) {
        errorText = "no script state";
        return false;
    }
    cSavedTextRunner runner;
    runner.SetInstructionLimit(kInstructionLimit);
    runner.SetMemoryLimit(kMemoryLimit);
    if (!runner.Run(target.State(), bytes.data(), bytes.size(), path.CStr())) {
        errorText = runner.ErrorText();
        DebugPrintf("Control preset %s refused: %s", path.CStr(), errorText.CStr());
        return false;
    }
    const cScriptValue preset = target.Globals().Field("Preset");
    if (!preset.IsTable()) {
        errorText = path.Concat(" defines no table Preset");
        DebugPrintf("Control preset: %s", errorText.CStr());
        return false;
    }
    cScriptTableVisitor reader(preset);
    setup.ApplyPreset(reader);
    return true;
}
