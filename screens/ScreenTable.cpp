#include "screens/ScreenTable.h"

#include "screens/Interface.h"

#include <algorithm>
#include <utility>

namespace {

// Emptying a layer of a table that was never made changes nothing, so it makes none.
cScreenTable* TableFor(const std::vector<int32_t>& ids) {
    return ids.empty() ? cScreenTable::Instance() : cScreenTable::GetOrCreate();
}

} // namespace

bool cScreenTable::Register(GInterface* screen) {
    const int32_t id = screen->Id();
    if (id < 0 || id >= GInterface::kScreenCount) return false;
    if (screens[id] && screens[id] != screen) return false;
    screens[id] = screen;
    return true;
}

void cScreenTable::Unregister(GInterface* screen) {
    const int32_t id = screen->Id();
    if (id >= 0 && id < GInterface::kScreenCount && screens[id] == screen) screens[id] = nullptr;
}

GInterface* cScreenTable::Get(int32_t id) const {
    return id >= 0 && id < GInterface::kScreenCount ? screens[id] : nullptr;
}

void cScreenTable::UpdateAll(float time) {
    if (GInterface* dialog = screens[GInterface::GIID_DIALOGBOX]) dialog->Update(time);
    // Each slot is read when its turn comes: an update may delete a later screen.
    for (int32_t id = 0; id < GInterface::kScreenCount; ++id)
        if (id != GInterface::GIID_DIALOGBOX && screens[id]) screens[id]->Update(time);
}

void cScreenTable::SetLayer(int32_t n, std::vector<int32_t> ids) {
    if (n >= 1 && n <= kLayers) layers[n - 1] = std::move(ids);
}

const std::vector<int32_t>& cScreenTable::Layer(int32_t n) const {
    static const std::vector<int32_t> none;
    return n >= 1 && n <= kLayers ? layers[n - 1] : none;
}

int32_t cScreenTable::TopLayer() const {
    for (int32_t n = kLayers; n >= 1; --n)
        if (!layers[n - 1].empty()) return n;
    return 0;
}

void cScreenTable::SetLowestVisibleLayer(int32_t layer) {
    lowestVisibleLayer = std::clamp(layer, 1, kLayers);
}

void UpdateInterfaces(float time) {
    if (cScreenTable* table = cScreenTable::Instance()) table->UpdateAll(time);
}

void SetInterfaceLayer1(std::vector<int32_t> ids) {
    if (cScreenTable* table = TableFor(ids)) table->SetLayer(1, std::move(ids));
}

void SetInterfaceLayer2(std::vector<int32_t> ids) {
    if (cScreenTable* table = TableFor(ids)) table->SetLayer(2, std::move(ids));
}

void SetInterfaceLayer3(std::vector<int32_t> ids) {
    if (cScreenTable* table = TableFor(ids)) table->SetLayer(3, std::move(ids));
}

void SetInterfaceLayer4(std::vector<int32_t> ids) {
    if (cScreenTable* table = TableFor(ids)) table->SetLayer(4, std::move(ids));
}

int32_t ResolveInterfaceLayers() {
    cScreenTable* table = cScreenTable::Instance();
    return table ? table->LowestVisibleLayer() : 1;
}
