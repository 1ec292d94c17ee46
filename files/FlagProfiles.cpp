#include "files/FlagProfiles.h"

#include "core/LockGuard.h"
#include "core/text/StreamLexer.h"
#include "files/File.h"
#include "files/FileArchive.h"
#include "files/FileRef.h"
#include "files/FileSystem.h"

#include <cstring>

namespace {

// The mode of Save: write access, creating the file or truncating it.
constexpr uint32_t kSaveMode = 53;

// Whether Load reads the name back when Save writes it as a plain word: the lexer splits words at
// blanks, commas and ";", takes a leading quote for the start of a quoted name and a leading "//"
// or "/*" for a comment. The last two reach a word only in damaged text, where zero bytes (which the
// lexer drops) joined their characters.
bool CanWriteBare(const cString& name) {
    const char* text = name.CStr();
    if (name.Length() == 0 || std::strpbrk(text, " \t\r\n,;") != nullptr || text[0] == '"') return false;
    return !(text[0] == '/' && (text[1] == '/' || text[1] == '*'));
}

// A quoted name ends at its next quote, and there is no escape for one.
bool CanWriteQuoted(const cString& name) {
    return std::strchr(name.CStr(), '"') == nullptr;
}

// Whether Save can write the name so that Load reads it back; a name that cannot be ends the load
// as a missing one does.
bool IsWritableName(const cString& name) {
    return name.Length() > 0 && (CanWriteBare(name) || CanWriteQuoted(name));
}

bool WriteAll(cFile* file, const cString& text) {
    uint32_t count = 0;
    file->Write(text.CStr(), static_cast<uint32_t>(text.Length()), &count);
    return count == static_cast<uint32_t>(text.Length());
}

} // namespace

int32_t FlagProfiles::FindFlagName(const cString& name) const {
    for (size_t i = 0; i < flagNames.size(); ++i) {
        if (flagNames[i].EqualsNoCaseStr(name)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FlagProfiles::GetFlagIndex(const cString& name) {
    cLockGuard guard(lock);
    int32_t index = FindFlagName(name);
    if (index >= 0) return index;
    // A profile has room for kMaxFlags flags: a data file naming more cannot write past it.
    if (static_cast<int32_t>(flagNames.size()) >= kMaxFlags) return -1;
    flagNames.push_back(name);
    return static_cast<int32_t>(flagNames.size()) - 1;
}

bool FlagProfiles::IsFlagName(const cString& name) {
    cLockGuard guard(lock);
    return FindFlagName(name) >= 0;
}

cString FlagProfiles::GetFlagName(int32_t i) {
    cLockGuard guard(lock);
    if (flagNames.empty()) return cString();
    if (i < 0 || i >= static_cast<int32_t>(flagNames.size())) return flagNames.back();
    return flagNames[static_cast<size_t>(i)];
}

int32_t FlagProfiles::GetFlagCount() {
    cLockGuard guard(lock);
    return static_cast<int32_t>(flagNames.size());
}

int32_t FlagProfiles::GetProfileCount() {
    cLockGuard guard(lock);
    return static_cast<int32_t>(profiles.size());
}

bool FlagProfiles::AnyFlagSet() {
    cLockGuard guard(lock);
    return anyFlagSet;
}

FlagProfiles::Profile* FlagProfiles::Selected() {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(profiles.size())) return nullptr;
    return &profiles[static_cast<size_t>(selectedIndex)];
}

void FlagProfiles::RecomputeAnyFlagSet() {
    anyFlagSet = false;
    const Profile* profile = Selected();
    if (!profile) return;
    for (size_t i = 0; i < flagNames.size(); ++i) {
        if (profile->flags[i] != 0) anyFlagSet = true;
    }
}

bool FlagProfiles::GetFlag(int32_t i) {
    cLockGuard guard(lock);
    const Profile* profile = Selected();
    if (!anyFlagSet || !profile || i < 0 || i >= static_cast<int32_t>(flagNames.size())) return false;
    return profile->flags[i] != 0;
}

void FlagProfiles::SetFlag(int32_t i, bool value) {
    cLockGuard guard(lock);
    Profile* profile = Selected();
    if (!profile || i < 0 || i >= static_cast<int32_t>(flagNames.size())) return;
    profile->flags[i] = value ? 1 : 0;
    if (value) {
        anyFlagSet = true;
    } else if (anyFlagSet) {
        RecomputeAnyFlagSet();
    }
}

void FlagProfiles::SelectProfile(int32_t i) {
    cLockGuard guard(lock);
    if (i == selectedIndex || i < 0 || i >= static_cast<int32_t>(profiles.size())) return;
    selectedIndex = i;
    RecomputeAnyFlagSet();
}

bool FlagProfiles::SelectProfileByName(const cString& name) {
    cLockGuard guard(lock);
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (profiles[i].name.EqualsNoCaseStr(name)) {
            selectedIndex = static_cast<int32_t>(i);
            RecomputeAnyFlagSet();
            return true;
        }
    }
    return false;
}

int32_t FlagProfiles::GetSelectedIndex() {
    cLockGuard guard(lock);
    return selectedIndex;
}

cString FlagProfiles::GetSelectedProfileName() {
    cLockGuard guard(lock);
    const Profile* profile = Selected();
    return profile ? profile->name : cString();
}

void FlagProfiles::SetCurrentProfileName(const cString& name) {
    cLockGuard guard(lock);
    currentProfileName = name;
}

int32_t FlagProfiles::GetEnableSwitch() {
    cLockGuard guard(lock);
    return enableSwitch;
}

void FlagProfiles::SetEnableSwitch(int32_t value) {
    cLockGuard guard(lock);
    enableSwitch = value;
}

void FlagProfiles::Load(const cString& path) {
    cLockGuard guard(lock);
    cFileSystem* fileSystem = GetFileSystem();
    if (fileSystem && fileSystem->FileExists(path)) {
        cFileRef file(path, kLexerOpenMode);
        cStreamLexer lexer(file.Get(), nullptr, path);
        bool ok = false;
        bool unwritable = false;
        // Every round accepts at least the profile name, so damaged text cannot stall the loop.
        while (!unwritable && lexer.NextToken()[0] != 0 && !lexer.AtEndBeforeToken()) {
            lexer.Expect("Profile");
            cString name(lexer.ReadNonEmpty(ok));
            if (!ok || !IsWritableName(name)) break;
            profiles.emplace_back();
            profiles.back().name = name;
            while (lexer.TryExpect("Flag")) {
                cString flagName(lexer.ReadNonEmpty(ok));
                unwritable = ok && !IsWritableName(flagName);
                if (!ok || unwritable) break;
                // Numbers 0 and 1 as the format has them, and the words that Save writes.
                bool value = false;
                if (lexer.TryExpect("true")) {
                    value = true;
                } else if (!lexer.TryExpect("false")) {
                    // Another number reads as false and is passed over; a word stays for the
                    // next rule.
                    value = lexer.ReadBool(ok);
                    if (!ok && lexer.IsIntNext()) lexer.Accept();
                }
                int32_t index = GetFlagIndex(flagName);
                if (index >= 0) profiles.back().flags[index] = value ? 1 : 0;
            }
            lexer.Expect("End");
        }
        if (!profiles.empty()) {
            selectedIndex = 0;
            RecomputeAnyFlagSet();
        } else {
            selectedIndex = -1;
        }
    }
    if (currentProfileName.Length() > 0) SelectProfileByName(currentProfileName);
}

bool FlagProfiles::Save(const cString& path) {
    cLockGuard guard(lock);
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return false;
    cRefPtr<cFile> file;
    file.Attach(fileSystem->OpenFile(path, kSaveMode));
    if (!file) return false;
    auto quoted = [](const cString& name) {
        return !CanWriteBare(name) ? cString("\"").Concat(name).Concat(cString("\"")) : name;
    };
    bool ok = true;
    for (const Profile& profile : profiles) {
        ok = ok && WriteAll(file.Get(), cString("Profile ").Concat(quoted(profile.name)).Concat(cString("\n")));
        for (size_t i = 0; i < flagNames.size(); ++i) {
            cString line = cString("\tFlag ").Concat(quoted(flagNames[i]));
            line.Append(cString(profile.flags[i] ? " true\n" : " false\n"));
            ok = ok && WriteAll(file.Get(), line);
        }
        ok = ok && WriteAll(file.Get(), cString("End\n"));
    }
    return ok;
}
