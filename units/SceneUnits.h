#pragma once
// The units' side of scene loading: the templates that make units (the generators of ships,
// submarines, torpedo boats and landing ships, carriers, air fields and shipyards, the squadrons,
// the forts and command buildings, the clouds), the vehicle classes a scene loads and preloads,
// and the order prototypes its initial commands name. It keeps no state of its own: the game owns
// one and registers it with the scene loader.
#include "world/scene/SceneUnitSource.h"

class cSceneUnits : public cSceneUnitSource {
public:
    void RegisterEntityTypes(MSceneLoader& loader) override;
    MVehicleClass* LoadVehicleClass(int32_t id) override;
    void MarkClassUsedBy(int32_t id, int32_t side) override;
    void RequestClassPreload(int32_t id) override;
    void CollectClassPreload(int32_t id) override;
    void ExpandClassPreloadRequests() override;
    const std::vector<int32_t>& ClassPreloadRequests() const override;
    UnitOrderType* FindOrderPrototype(const char* name) override;
};
