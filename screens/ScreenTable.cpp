#include "screens/ScreenTable.h"

#include "gui/core/GuiElement.h"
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
    // A screen made after the layers named it is wanted at once.
    if (seenByLayers[id] && !screen->ManagesOwnVisibility()) screen->shouldBeVisible = true;
    return true;
}

void cScreenTable::Unregister(GInterface* screen) {
    const int32_t id = screen->Id();
    if (id < 0 || id >= GInterface::kScreenCount || screens[id] != screen) return;
    screens[id] = nullptr;
    // Its elements go with it: nothing is left to bring back.
    std::erase_if(shifted, [id](const sShifted& mark) { return mark.screen == id; });
}

GInterface* cScreenTable::Get(int32_t id) const {
    return id >= 0 && id < GInterface::kScreenCount ? screens[id] : nullptr;
}

namespace {

// Brings a layer-driven screen's shown state to its visibility request.
void FollowRequest(GInterface& screen) {
    if (screen.ManagesOwnVisibility()) return;
    if (screen.isShown && !screen.shouldBeVisible)
        screen.HideNow();
    else if (screen.shouldBeVisible && !screen.isShown)
        screen.Show();
}

} // namespace

void cScreenTable::UpdateAll(float time) {
    if (GInterface* dialog = screens[GInterface::GIID_DIALOGBOX]) {
        FollowRequest(*dialog);
        dialog->Update(time);
    }
    // Each slot is read when its turn comes: an update or an OnShow may delete a later screen.
    for (int32_t id = 0; id < GInterface::kScreenCount; ++id) {
        if (id == GInterface::GIID_DIALOGBOX || !screens[id]) continue;
        FollowRequest(*screens[id]);
        if (screens[id]) screens[id]->Update(time);
    }
}

void cScreenTable::SetLayer(int32_t n, std::vector<int32_t> ids) {
    if (n < 1 || n > kLayers) return;
    layers[n - 1] = std::move(ids);
    layersChanged = true;
    Resolve();
}

int32_t cScreenTable::Resolve() {
    if (!layersChanged) return lowestVisibleLayer;
    layersChanged = false;
    // The highest layer with a screen that covers the layers below decides where sight begins.
    int32_t lowest = 1;
    for (int32_t n = kLayers; n > 1 && lowest == 1; --n)
        for (int32_t id : layers[n - 1])
            if (const GInterface* screen = Get(id); screen && screen->HidesLayersBelow()) {
                lowest = n;
                break;
            }
    lowestVisibleLayer = lowest;
    std::array<bool, GInterface::kScreenCount> seen{};
    for (int32_t n = lowest; n <= kLayers; ++n)
        for (int32_t id : layers[n - 1])
            if (id >= 0 && id < GInterface::kScreenCount) seen[id] = true;
    // Only a change of sight touches a screen: one that hid itself on a layer stays hidden.
    for (int32_t id = 0; id < GInterface::kScreenCount; ++id)
        if (seen[id] != seenByLayers[id] && screens[id] && !screens[id]->ManagesOwnVisibility())
            screens[id]->shouldBeVisible = seen[id];
    seenByLayers = seen;
    return lowestVisibleLayer;
}

bool cScreenTable::PumpRequests() {
    if (!layersChanged) return false;
    Resolve();
    return true;
}

void cScreenTable::ShiftAside(const std::vector<int32_t>& kept, bool out) {
    for (int32_t id = 0; id < GInterface::kScreenCount; ++id) {
        GInterface* screen = screens[id];
        if (!screen) continue;
        std::vector<cGuiElement*> elements;
        screen->CollectElements(elements);
        const bool aside = out && std::find(kept.begin(), kept.end(), id) == kept.end();
        for (cGuiElement* element : elements) {
            if (!element) continue;
            const auto mark = std::find_if(shifted.begin(), shifted.end(),
                                           [element](const sShifted& entry) { return entry.element == element; });
            if (aside && mark == shifted.end()) {
                const float home = element->GetPosition().x;
                const float x = home - kAsideShift;
                element->SetPosX(x);
                shifted.push_back({id, element, x, home});
            } else if (!aside && mark != shifted.end() && mark->screen == id) {
                // Only an element still where it was put comes back, to exactly where it stood (a
                // float moved 1000 out and back would not): one placed anew is in view.
                if (element->GetPosition().x == mark->x) element->SetPosX(mark->home);
                shifted.erase(mark);
            }
        }
        // Marks of elements that the screen no longer collects (a layout built again) are stale.
        if (!aside) std::erase_if(shifted, [id](const sShifted& entry) { return entry.screen == id; });
    }
}

bool cScreenTable::IsShiftedAside(const cGuiElement* element) const {
    return std::any_of(shifted.begin(), shifted.end(),
                       [element](const sShifted& entry) { return entry.element == element; });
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

void SetInterfaceLayer5(std::vector<int32_t> ids) {
    if (cScreenTable* table = TableFor(ids)) table->SetLayer(5, std::move(ids));
}

void SetInterfaceLayerList(int32_t n, std::vector<int32_t> ids) {
    if (n < 1 || n > cScreenTable::kLayers) return;
    if (cScreenTable* table = TableFor(ids)) table->SetLayer(n, std::move(ids));
}

int32_t GetTopInterfaceLayer() {
    const cScreenTable* table = cScreenTable::Instance();
    return table ? table->TopLayer() : 0;
}

int32_t ResolveInterfaceLayers() {
    cScreenTable* table = cScreenTable::Instance();
    return table ? table->Resolve() : 1;
}

void ShiftScreens(const std::vector<int32_t>& kept, bool out) {
    if (cScreenTable* table = cScreenTable::Instance()) table->ShiftAside(kept, out);
}
