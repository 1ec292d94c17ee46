#pragma once
// The title view of state 2 ("press start"): a new press on any input device, or the switch
// "skipTitle", asks the online layer to sign the player in and queues the loading of the front end
// (state 4) once.
#include "screens/View.h"

#include <memory>

class GVTitle : public GView {
public:
    GVTitle() = default;
    ~GVTitle() override = default;

    // Notes whether a key is held already, so that it does not count as a press.
    void Init() override;
    void Update(float time) override;
    bool HasRequestedFrontEnd() const { return requested; }

private:
    bool pressedBefore = false;
    bool requested = false;
};

extern std::unique_ptr<GVTitle> g_TitleView;
// The title is passed over: the front end loads at once (the switch "skipTitle").
extern bool g_SkipTitle;
