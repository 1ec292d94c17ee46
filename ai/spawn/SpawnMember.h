#pragma once
// One unit a spawn request is to create: its vehicle class, the entity name and the properties the
// new entity reads when it initialises ("Party", "Race", "Skill", "OwnerPlayer", "Behaviour",
// "Type" and whatever the creator adds).
#include "core/String.h"
#include "script/proptree/PropTree.h"

#include <cstdint>
#include <memory>

class MVehicleClass;
class cScriptValue;

class SpawnMember {
public:
    // A unit of the class for the party, named after the class.
    SpawnMember(int32_t party, MVehicleClass* vehicleClass);
    // A unit described by a script table merged over the party's defaults: its integer "Type" is the
    // class index and its "Name" the entity name. Valid() tells whether the table gave both.
    SpawnMember(int32_t party, const cScriptValue& table);
    SpawnMember(SpawnMember&&) noexcept = default;
    SpawnMember& operator=(SpawnMember&&) noexcept = default;

    // "Party", "Race" (2 for party 0, else 1), "Skill" (3 in a session, else 1), "OwnerPlayer" 9,
    // "Behaviour" 1, and "Type" when the class is known.
    void SetDefaults(int32_t party, bool withType);
    // The table gave an integer "Type" and a text "Name".
    bool Valid() const { return valid; }

    MVehicleClass* Class() const { return vehicleClass; }
    const cString& Name() const { return name; }
    CPropTree& Properties() { return *properties; }
    const CPropTree& Properties() const { return *properties; }
    // The tree goes to the entity that reads it.
    std::unique_ptr<CPropTree> TakeProperties() { return std::move(properties); }
    // "ResourceUsage" (an integer converted), 0 without one.
    float ResourceUsage() const;
    // "OwnerPlayer", -1 without one.
    int32_t OwnerPlayer() const;

private:
    MVehicleClass* vehicleClass = nullptr;
    cString name;
    std::unique_ptr<CPropTree> properties = std::make_unique<CPropTree>();
    bool valid = true;
};
