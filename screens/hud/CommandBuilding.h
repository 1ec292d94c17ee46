#pragma once
// Minimal: the command-building screen (47) knows the building it shows and takes refresh requests;
// it has no content of its own yet, so a refresh only counts.
// Shown with the command-building interface, it is handed the unit of every interface switch and
// keeps it when it is a command building. Once registered in the live screen table it receives the
// buildings' refresh requests; a building asks from its world step on a worker thread, so a request
// only marks the screen and the refresh follows in the screen's update.
#include "screens/Interface.h"
#include "world/entity/ClearingEntityLink.h"

#include <atomic>
#include <cstdint>
#include <memory>

class SEntity;

class GICommandBuilding : public GInterface {
public:
    static constexpr int32_t GIID_COMMANDBUILDING = 47;

    GICommandBuilding() : GInterface(GIID_COMMANDBUILDING) {}
    // The buildings' requests stop with the screen.
    ~GICommandBuilding() override;

    // Registers the screen and takes the buildings' refresh requests from then on.
    void Create() override;
    void Update(float time) override;

    // The in-game view hands over the unit of its interface (none clears the building).
    void SetBuilding(SEntity* unit);
    // The building the screen shows; dropped when it goes.
    SEntity* Building() const { return building ? building->Target() : nullptr; }
    // From any thread: marks the screen for a refresh when it holds this building.
    void RequestRefresh(const SEntity& asking);
    // How often the content was brought up to date while the screen was up.
    int32_t Refreshes() const { return refreshes; }

private:
    std::unique_ptr<cClearingEntityLink> building;
    // The held building as the workers compare it; never followed (a building gone leaves it
    // behind, but the update then finds no building to refresh).
    std::atomic<const SEntity*> compared{nullptr};
    std::atomic<bool> refreshPending{false};
    int32_t refreshes = 0;
};
