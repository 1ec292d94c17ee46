#pragma once
// Minimal: the live screen table, the per-frame screen pass and the interface layers as lists of
// screen ids; it lacks the layer machinery that shows and hides the screens of each layer (the
// lowest visible layer is kept as it is set) and pending interface requests (the pump never has
// work).
//
// The table of live screens by screen id, created with the first screen. Screens register when
// created and leave when destroyed, so a screen deleted by another screen's update is skipped.
#include "core/Singleton.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class cScreenTable : public cSingleton<cScreenTable> {
public:
    static constexpr int32_t kLayers = 5;

    cScreenTable() = default;
    ~cScreenTable() override = default;

    // False when the id is out of range or another screen holds it.
    bool Register(GInterface* screen);
    void Unregister(GInterface* screen);
    GInterface* Get(int32_t id) const;

    // Updates the dialog box, then every other screen in id order.
    void UpdateAll(float time);

    // Layer n (1 to 5) holds the screens of the list.
    void SetLayer(int32_t n, std::vector<int32_t> ids);
    const std::vector<int32_t>& Layer(int32_t n) const;
    // The highest layer (5 down to 1) that holds a screen; 0 when all are empty.
    int32_t TopLayer() const;
    // The lowest layer that can be seen (1: nothing covers the 3-D scene).
    int32_t LowestVisibleLayer() const { return lowestVisibleLayer; }
    void SetLowestVisibleLayer(int32_t layer);

    // Carries out pending interface requests; true when it did work.
    bool PumpRequests() { return false; }
    // Set by a screen switch during the frame; the game frame clears it.
    bool screenSwitch = false;

private:
    std::array<GInterface*, GInterface::kScreenCount> screens{};
    std::array<std::vector<int32_t>, kLayers> layers;
    int32_t lowestVisibleLayer = 1;
};

// The per-frame screen pass over the live screen table (nothing before the first screen).
void UpdateInterfaces(float time);
void SetInterfaceLayer1(std::vector<int32_t> ids);
void SetInterfaceLayer2(std::vector<int32_t> ids);
void SetInterfaceLayer3(std::vector<int32_t> ids);
void SetInterfaceLayer4(std::vector<int32_t> ids);
// The lowest visible interface layer, 1 to 5.
int32_t ResolveInterfaceLayers();
