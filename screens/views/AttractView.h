#pragma once
// Minimal: an attract sequence that never starts, so the view always reports itself inactive.
//
// The attract view: the demo sequence that plays when the title is left alone. While it is
// active the game frame does nothing but the GUI, drawing and presenting.
#include "screens/View.h"

#include <memory>

class GVAttract : public GView {
public:
    GVAttract() = default;
    ~GVAttract() override = default;

    void Activate() override {}
    bool IsActive() const override { return false; }
};

extern std::unique_ptr<GVAttract> g_AttractView;
