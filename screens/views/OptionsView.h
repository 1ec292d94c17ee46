#pragma once
// The options view (state 21), created on first use and kept: it holds the options screen, the
// controller layout screen and the keyboard setup and shows them as interfaces 12, 13 and 14.
// Activating the view shows the options at the page of the process-wide page number (0 main, 4
// control).
#include "screens/View.h"
#include "screens/options/ControlLayout.h"
#include "screens/options/KeyboardSetup.h"
#include "screens/options/Options.h"

#include <memory>

class GVOptions : public GView, public GIOptions::cViewLink {
public:
    GVOptions() = default;
    ~GVOptions() override;

    // Builds the three screens.
    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void SelectInterface(int32_t id) override;
    void Update(float time) override;

    // The options screen's hand on the view: another interface, or leaving the options.
    void Leave() override;

    GIOptions* Options() const { return options.get(); }
    GIControlLayout* ControlLayout() const { return controlLayout.get(); }
    GIKeyboardSetup* KeyboardSetup() const { return keyboardSetup.get(); }

    // Set before the view is activated: the options page to open.
    int32_t mode = 0;

private:
    std::unique_ptr<GIOptions> options;
    std::unique_ptr<GIControlLayout> controlLayout;
    std::unique_ptr<GIKeyboardSetup> keyboardSetup;
};

extern std::unique_ptr<GVOptions> g_OptionsView;
