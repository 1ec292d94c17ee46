#include "screens/hud/CommandBuilding.h"

#include "screens/ScreenTable.h"
#include "units/buildings/CommandBuildingScreenHook.h"
#include "world/entity/Entity.h"

namespace {

// The receiver of the buildings' requests: the screen registered under its id, if any.
void PassRefreshRequest(const SEntity& building) {
    const cScreenTable* table = cScreenTable::Instance();
    GInterface* registered = table ? table->Get(GICommandBuilding::GIID_COMMANDBUILDING) : nullptr;
    if (auto* screen = dynamic_cast<GICommandBuilding*>(registered)) screen->RequestRefresh(building);
}

} // namespace

GICommandBuilding::~GICommandBuilding() {
    SetCommandBuildingScreenHook(nullptr);
}

void GICommandBuilding::Create() {
    GInterface::Create();
    SetCommandBuildingScreenHook(&PassRefreshRequest);
}

void GICommandBuilding::SetBuilding(SEntity* unit) {
    SEntity* kept = unit && unit->IsType(EntityType::kCommandBuilding) ? unit : nullptr;
    if (kept == Building()) return;
    building = kept ? std::make_unique<cClearingEntityLink>(kept) : nullptr;
    compared.store(kept);
    refreshPending.store(false);
}

void GICommandBuilding::RequestRefresh(const SEntity& asking) {
    if (compared.load() == &asking) refreshPending.store(true);
}

void GICommandBuilding::Update(float /*time*/) {
    if (!refreshPending.exchange(false)) return;
    if (IsShown() && Building()) ++refreshes;
}
