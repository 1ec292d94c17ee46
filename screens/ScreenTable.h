#pragma once
// The table of live screens by screen id, created with the first screen. Screens register when
// created and leave when destroyed, so a screen deleted by another screen's update is skipped.
//
// The table also holds the five interface layers. A layer's screens are to be seen unless a screen
// on a higher layer hides the layers below it (the map, the formation overlay); the lowest layer
// that can be seen tells the renderer whether the 3-D scene shows. When the layers change, the
// screens that came into sight or went out of it get their visibility request set, and the next
// screen pass shows or hides them. Screens that decide their own visibility are left alone, and a
// screen hidden by its own code stays hidden until the layers move it again.
//
// Overlays that want the screen to themselves (the pause menu, a pausing hint, the cut-scene
// screens) move the other screens' elements far to the left instead of hiding them, so that the
// screens keep their own visibility and come back exactly as they were. The table remembers which
// elements it moved and where it put them, so repeated calls move nothing twice.
#include "core/Singleton.h"
#include "screens/Interface.h"

class cGuiElement;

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

    // The dialog box first, then every other screen in id order: a screen that the layers hide
    // runs its OnHide, one that they show its OnShow, and then each screen its update (screens
    // keep their own timers and watches while hidden, so every screen is updated).
    void UpdateAll(float time);

    // Layer n (1 to 5) holds the screens of the list; the layers are resolved again at once.
    void SetLayer(int32_t n, std::vector<int32_t> ids);
    const std::vector<int32_t>& Layer(int32_t n) const;
    // The highest layer (5 down to 1) that holds a screen; 0 when all are empty.
    int32_t TopLayer() const;
    // The lowest layer that can be seen (1: nothing covers the 3-D scene).
    int32_t LowestVisibleLayer() const { return lowestVisibleLayer; }
    void SetLowestVisibleLayer(int32_t layer);
    // Whether the layers let the screen id be seen (as of the last resolve).
    bool IsSeenByLayers(int32_t id) const { return id >= 0 && id < GInterface::kScreenCount && seenByLayers[id]; }
    // Recomputes the lowest visible layer and the visibility requests when the layers changed
    // since the last time; returns the lowest visible layer.
    int32_t Resolve();

    // Carries out pending interface requests: resolves changed layers; true when it did work.
    bool PumpRequests();
    // Set by a screen switch during the frame; the game frame clears it.
    bool screenSwitch = false;

    // How far a screen's elements move aside.
    static constexpr float kAsideShift = 1000.0f;
    // With out set, every collected element of every live screen that is not in kept and not yet
    // moved goes kAsideShift to the left. Otherwise, and for the kept screens, the moved elements
    // come back. An element that the screen placed anew meanwhile (or no longer collects) is left
    // where it is and forgotten.
    void ShiftAside(const std::vector<int32_t>& kept, bool out);
    // Whether the element stands aside (moved by ShiftAside and not back yet).
    bool IsShiftedAside(const cGuiElement* element) const;
    // Whether any screen's elements stand aside: an overlay (a menu, a pausing hint, a cut-scene)
    // has the screen.
    bool AnyShiftedAside() const { return !shifted.empty(); }

private:
    // An element moved aside, with the x it was given there and the x it came from.
    struct sShifted {
        int32_t screen;
        cGuiElement* element;
        float x;
        float home;
    };
    std::vector<sShifted> shifted;

    std::array<GInterface*, GInterface::kScreenCount> screens{};
    std::array<std::vector<int32_t>, kLayers> layers;
    int32_t lowestVisibleLayer = 1;
    bool layersChanged = false;
    // Which ids the layers let be seen at the last resolve.
    std::array<bool, GInterface::kScreenCount> seenByLayers{};
};

// The per-frame screen pass over the live screen table (nothing before the first screen).
void UpdateInterfaces(float time);
void SetInterfaceLayer1(std::vector<int32_t> ids);
void SetInterfaceLayer2(std::vector<int32_t> ids);
void SetInterfaceLayer3(std::vector<int32_t> ids);
void SetInterfaceLayer4(std::vector<int32_t> ids);
void SetInterfaceLayer5(std::vector<int32_t> ids);
// Layer n (1 to 5) becomes the list (other numbers change nothing).
void SetInterfaceLayerList(int32_t n, std::vector<int32_t> ids);
// The highest layer that holds a screen, 5 down to 1; 0 when all are empty.
int32_t GetTopInterfaceLayer();
// Resolves changed layers; the lowest visible interface layer, 1 to 5.
int32_t ResolveInterfaceLayers();
// Moves the elements of every live screen but the kept ones aside (out) or brings them back.
void ShiftScreens(const std::vector<int32_t>& kept, bool out);
