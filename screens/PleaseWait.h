#pragma once
// Minimal: only the screen's place and visibility; it lacks the layout and the busy indicator.
//
// The please-wait box (screen 83) with its busy indicator.
#include "screens/Interface.h"

class GIPleaseWait : public GInterface {
public:
    GIPleaseWait() : GInterface(GIID_PLEASEWAIT) {}
    ~GIPleaseWait() override = default;
};
