#pragma once
// Named sets of boolean flags for development and testing. The set holds several profiles, one of
// them selected, and one list of flag names shared by all profiles: a flag's index is the place
// of its name in that list. Profiles are read from and written to a small text format:
//
//   Profile <name>
//       Flag <flag name> <0, 1, false or true>      (any number of these)
//   End
//
// Any thread may query the set; every operation holds the set's recursive lock.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class FlagProfiles : public cSingleton<FlagProfiles> {
public:
    // A profile has room for this many flags; further flag names are refused.
    static constexpr int32_t kMaxFlags = 128;

    static FlagProfiles* Get() { return GetOrCreate(); }

    // The index of name in the flag-name list (same length, ignoring case); an absent name is
    // appended. -1 when the name is absent and the list is full.
    int32_t GetFlagIndex(const cString& name);
    bool IsFlagName(const cString& name);
    // The name at index i, or the last name when i lies beyond the list; empty when there is none.
    cString GetFlagName(int32_t i);
    int32_t GetFlagCount();
    int32_t GetProfileCount();
    bool AnyFlagSet();

    // Flag i of the selected profile; false when no flag is set, i is not a flag or nothing is
    // selected.
    bool GetFlag(int32_t i);
    // Stores value into flag i of the selected profile; ignored when i is not a flag or nothing
    // is selected.
    void SetFlag(int32_t i, bool value);
    void ClearFlag(int32_t i) { SetFlag(i, false); }

    // Selects profile i unless it is selected already or i is not a profile.
    void SelectProfile(int32_t i);
    // Selects the first profile of that name (same length, ignoring case); false when none has it.
    bool SelectProfileByName(const cString& name);
    // -1 after a load that found no profile.
    int32_t GetSelectedIndex();
    cString GetSelectedProfileName();
    // The profile a load selects when it has that name.
    void SetCurrentProfileName(const cString& name);

    // The other subsystems leave the set alone while this is 0.
    int32_t GetEnableSwitch();
    void SetEnableSwitch(int32_t value);

    // Appends the profiles of the file at path (when the file system knows it), selects the first
    // profile held, then the profile of the current name if there is one.
    void Load(const cString& path);
    // Writes every profile in the text format; false when the file cannot be written in full.
    bool Save(const cString& path);

private:
    friend class cSingleton<FlagProfiles>;
    FlagProfiles() = default;

    struct Profile {
        cString name;
        uint8_t flags[kMaxFlags] = {};
    };

    int32_t FindFlagName(const cString& name) const;
    Profile* Selected();
    void RecomputeAnyFlagSet();

    cRecursiveLock lock;
    std::vector<cString> flagNames;
    cString currentProfileName;
    std::vector<Profile> profiles;
    bool anyFlagSet = false;
    int32_t selectedIndex = 0;
    int32_t enableSwitch = 0;
};
