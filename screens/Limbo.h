#pragma once
// Minimal: it holds the removal reason and takes the view to limbo on a sale; it shows nothing (no
// layout, no reason text) and has no input of its own (the next-unit keys are the selector's).
//
// The limbo screen of the in-game view: the player waits there for a unit after losing the one it
// controlled. It registers with the units' sale while the view exists.
#include "units/net/LimboView.h"

#include <cstdint>

class GVInGame;

class GILimbo final : public cLimboView {
public:
    explicit GILimbo(GVInGame& view);
    ~GILimbo() override;
    GILimbo(const GILimbo&) = delete;
    GILimbo& operator=(const GILimbo&) = delete;

    // The reason of the removal the screen shows (3: sold); 0 until one is set.
    void SetReason(int32_t value) { reason = value; }
    int32_t Reason() const { return reason; }
    // The reason, then limbo (no entity) when the view has carried out its last request; a view
    // still switching keeps the switch it was asked for.
    void EnterLimbo(int32_t value) override;

private:
    GVInGame& view;
    int32_t reason = 0;
};
