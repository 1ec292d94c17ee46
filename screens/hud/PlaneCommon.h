#pragma once
// The plane screen common to the pilot's and the gunner's view of a plane (screen 64): the
// crosshair at the middle of the view (the layout "GUI_planecommon"). The orders cross clears its
// crosshair-visibility flag while it is open and sets it again when it closes or sends the
// squadron home: the crosshair shows while the screen is shown and the flag is set. Its shown flag
// is what the unit-type and weapon hints of squadrons wait for.
#include "screens/Interface.h"

#include <cstdint>

class cGuiElement;
class cGuiLayer;

class GIPlaneCommon : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_PLANECOMMON = 64;

    GIPlaneCommon() : GInterface(GIID_PLANECOMMON) {}
    ~GIPlaneCommon() override;
    GIPlaneCommon(const GIPlaneCommon&) = delete;
    GIPlaneCommon& operator=(const GIPlaneCommon&) = delete;

    // Loads "GUI_planecommon" (kept as state alone without a GUI).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // Shows or hides the crosshair by the flag.
    void Update(float time) override;

    bool crosshairVisible = true;
    // The crosshair's group (null without the layout).
    cGuiElement* Crosshair() const { return crosshair; }

protected:
    void OnShow() override;

private:
    cGuiLayer* root = nullptr;
    cGuiElement* crosshair = nullptr;
};
