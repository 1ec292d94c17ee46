#pragma once
// What a sale asks of the in-game view when the local player's controlled unit is sold: the limbo
// screen takes the reason and the view goes to limbo once its last request is carried out. The
// view's limbo screen registers itself while it exists; without one a sale changes no view.
#include <cstdint>

class cLimboView {
public:
    // The removal reasons the limbo screen shows.
    static constexpr int32_t kReasonSell = 3;

    virtual ~cLimboView() = default;
    virtual void EnterLimbo(int32_t reason) = 0;
};

// Null unregisters.
void SetLimboView(cLimboView* view);
cLimboView* GetLimboView();
