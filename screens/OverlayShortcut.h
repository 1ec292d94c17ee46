#pragma once
// Minimal: only the switch that offers the sell order in single play; the order cross, its input,
// its tests and its orders are not built.
//
// The order shortcut overlay of the in-game view (screen 59): the cross of orders for the
// controlled unit.
#include "screens/Interface.h"

class GIOverlayShortcut : public GInterface {
public:
    static constexpr int32_t GIID_OVERLAYSHORTCUT = 59;

    GIOverlayShortcut() : GInterface(GIID_OVERLAYSHORTCUT) {}
    ~GIOverlayShortcut() override = default;

    // In single play the sell order is offered only while this is set; other modes offer it anyway.
    void SetForceSellable(bool on) { forceSellable = on; }
    bool ForceSellable() const { return forceSellable; }

private:
    bool forceSellable = false;
};
