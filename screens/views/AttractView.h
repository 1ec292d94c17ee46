#pragma once
// The attract view: made with the title, updated every frame and deleted with the game. While it is
// active the game frame does nothing but the GUI, drawing and presenting. The game has no attract
// sequence to play, so the view stays inactive and the frame goes on as usual.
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
