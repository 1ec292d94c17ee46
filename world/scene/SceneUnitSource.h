#pragma once
// What the scene loader and its templates ask of the units, which stand above the world: the
// templates that make units, the vehicle classes a scene loads and preloads, and the order
// prototypes its initial commands name. The units implement it; the game registers it with the
// loader (MSceneLoader::SetUnitSource) before a scene loads. Without one the loader still reads
// scenes: the unit templates are unknown, no class loads and no command finds its order.
#include <cstdint>
#include <vector>

class MSceneLoader;
class MVehicleClass;
class UnitOrderType;

class cSceneUnitSource {
public:
    virtual ~cSceneUnitSource() = default;

    // Registers the templates whose entities are units, each with its create and prepare
    // operations, by the template's name.
    virtual void RegisterEntityTypes(MSceneLoader& loader) = 0;

    // The class of the id, loaded when it was not; null when there is none.
    virtual MVehicleClass* LoadVehicleClass(int32_t id) = 0;
    // Marks the class used by side 0 or 1 (what tells own planes from enemy ones).
    virtual void MarkClassUsedBy(int32_t id, int32_t side) = 0;

    // --- The classes a mission preloads ---
    // Asks for the class to be collected at the end of the preloading pass.
    virtual void RequestClassPreload(int32_t id) = 0;
    // Adds the class, and the classes it brings along, to the preload list at once.
    virtual void CollectClassPreload(int32_t id) = 0;
    // Collects every requested class, in order.
    virtual void ExpandClassPreloadRequests() = 0;
    virtual const std::vector<int32_t>& ClassPreloadRequests() const = 0;

    // The order prototype of that name (without regard to case); null when none has it.
    virtual UnitOrderType* FindOrderPrototype(const char* name) = 0;
};
