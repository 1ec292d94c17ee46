// Loads the input as a flag-profile file, queries every profile and flag, then saves the profiles
// and loads the saved file into a fresh set: it must hold the same profiles and flags.
#include "files/FileSystemX86.h"
#include "files/FlagProfiles.h"
#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct sSnapshot {
    std::vector<std::string> profiles;
    std::vector<std::string> flagNames;
    std::vector<bool> flags;
};

// Reads every profile of the set, selecting each in turn, and then drops the set.
sSnapshot TakeAndDrop(FlagProfiles* set) {
    sSnapshot snapshot;
    for (int32_t f = 0; f < set->GetFlagCount(); ++f)
        snapshot.flagNames.push_back(set->GetFlagName(f).CStr());
    for (int32_t p = 0; p < set->GetProfileCount(); ++p) {
        set->SelectProfile(p);
        snapshot.profiles.push_back(set->GetSelectedProfileName().CStr());
        for (int32_t f = 0; f < set->GetFlagCount(); ++f)
            snapshot.flags.push_back(set->GetFlag(f));
    }
    cSingletonBase* base = set;
    delete base;
    return snapshot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const cTempFolder folder;
    static cFileSystemX86* fileSystem = [] {
        auto* made = new cFileSystemX86(); // owned by the singleton registry
        made->Mount(folder.Path().c_str(), ".", 0, true, -1);
        return made;
    }();
    (void)fileSystem;
    folder.Write("flags.txt", std::string(reinterpret_cast<const char*>(data), size));
    FlagProfiles* loaded = FlagProfiles::Get();
    loaded->Load("flags.txt");
    const bool saved = loaded->Save("saved.txt");
    const sSnapshot first = TakeAndDrop(loaded);
    if (!saved) return 0;
    FlagProfiles* again = FlagProfiles::Get();
    again->Load("saved.txt");
    const sSnapshot second = TakeAndDrop(again);
    if (first.profiles != second.profiles || first.flags != second.flags) __builtin_trap();
    return 0;
}
