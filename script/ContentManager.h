#pragma once
// The list of installed downloadable-content packages and the operations that decide which of
// them are wanted: look-ups by name, switching packages on and off singly or by lists of names,
// and the clean-up of a list of names against the installed packages. Enumerating, verifying and
// mounting the packages belong to the application's content manager, which fills the entries and
// reads the flags set here.
#include "core/String.h"
#include "core/StringArray.h"

#include <cstdint>
#include <vector>

struct MContentPackage {
    // The package's name as the enumeration found it.
    cString name;
    // The name of the package's archive once the mount step found it; empty before.
    cString mountName;
    bool enabled = false;
    bool mounted = false;
    // The package failed its verification, or no archive was found for it.
    bool damaged = false;
};

class MContentManager {
public:
    virtual ~MContentManager() = default;

    // Sets enabled in the first entry of that name (same length, ignoring case) that is not
    // damaged; nothing when there is none.
    virtual void SetPackageEnabled(const cString& name, bool on);
    // enabled = on and not damaged, for entry index (0 <= index < count).
    virtual void SetPackageEnabledAt(int32_t index, bool on);
    // Disables every entry, then enables the listed names in list order.
    virtual void EnableOnly(const cStringArray& names);
    // Enables every entry that is not damaged, then disables the listed names in list order.
    virtual void EnableAllExcept(const cStringArray& names);

    // The mounted flag of the first entry of that name; false when none has it.
    bool IsPackageMounted(const cString& name) const;
    // The damaged flag of the first entry of that name; true when none has it.
    bool IsPackageDamaged(const cString& name) const;
    // Removes from names every name that is not a prefix (letter case counts) of some entry's
    // name. A removed name's place is taken by the last name, so the order changes.
    void DropUnknownNames(cStringArray& names) const;

    std::vector<MContentPackage>& Packages() { return packages; }
    const std::vector<MContentPackage>& Packages() const { return packages; }

private:
    const MContentPackage* Find(const cString& name) const;

    std::vector<MContentPackage> packages;
};
