#pragma once
// Minimal: hands out and takes back the entities' decal lists; it lacks the decal classes, their
// loading and look-up, and the per-frame update.
//
// The decal manager, created by the application's Init and deleted by its Deinit. Each entity that
// can carry decals holds one list from it, given back when the entity is destroyed.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"

#include <vector>

// The decals of one entity (reference counted; count 1 when made).
class cDecalList : public cRefCounted {};

class cDecalManager : public cRegisteredSingleton<cDecalManager> {
public:
    cDecalManager() = default;
    ~cDecalManager() override;

    // A new list (count 1), registered with the manager; the caller keeps it.
    cDecalList* CreateList();
    // Takes the list off the manager's lists (the last list moves into its place) and drops one
    // reference; null changes nothing, an unregistered list only loses its reference.
    void RemoveList(cDecalList* list);
    int32_t ListCount() const { return static_cast<int32_t>(lists.size()); }

private:
    std::vector<cDecalList*> lists;
};
