#pragma once
// The decal manager, created by the application's Init and deleted by its Deinit. Its constructor
// loads the decal classes from "scripts/datatables/decals.lua" (table "Decals", one class per
// entry with a text key, in the table's order); projectiles find their class by name. Each entity
// that can carry decals holds one list from it, given back when the entity is destroyed. Decals
// are never drawn here, so the per-frame update has nothing to do.
#include "core/RegisteredSingleton.h"
#include "world/DecalClass.h"
#include "world/DecalList.h"

#include <memory>
#include <vector>

class cDecalManager : public cRegisteredSingleton<cDecalManager> {
public:
    static constexpr const char* kFileName = "scripts/datatables/decals.lua";

    // Loads the decal classes.
    cDecalManager();
    ~cDecalManager() override;

    // The index of the first class of that name without regard to case; -1 when none has it.
    int32_t FindClass(const cString& name) const;
    int32_t ClassCount() const { return static_cast<int32_t>(classes.size()); }
    const cDecalClass& GetClass(int32_t index) const { return *classes[static_cast<size_t>(index)]; }

    // A new list (count 1), registered with the manager; the caller keeps it.
    cDecalList* CreateList();
    // Takes the list off the manager's lists (the last list moves into its place) and drops one
    // reference; null changes nothing, an unregistered list only loses its reference.
    void RemoveList(cDecalList* list);
    int32_t ListCount() const { return static_cast<int32_t>(lists.size()); }
    cDecalList* GetList(int32_t index) const { return lists[static_cast<size_t>(index)]; }

    // The per-frame update.
    void Update(float seconds) {}

private:
    void LoadClasses();

    std::vector<cDecalList*> lists;
    std::vector<std::unique_ptr<cDecalClass>> classes;
};
