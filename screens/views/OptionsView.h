#pragma once
// Minimal: the view's active flag and its mode value; it lacks the option pages.
//
// The options view (state 21), created on first use and kept.
#include "screens/View.h"

#include <memory>

class GVOptions : public GView {
public:
    GVOptions() = default;
    ~GVOptions() override = default;

    // Set before the view is activated.
    int32_t mode = 0;
};

extern std::unique_ptr<GVOptions> g_OptionsView;
