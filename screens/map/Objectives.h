#pragma once
// Minimal: the toggle switch and the shown state with its interface layer; it lacks the
// "GUI_objectives" layout (the list of the local player's objectives, its selection and the map's
// highlight of the selected one) and the player's own toggle input.
//
// The objectives overlay of the in-game view (screen 57). Shown, it is alone on interface layer 3
// and its input action list (actions 20 and 14) is action set 3.
#include "screens/Interface.h"

#include <cstdint>
#include <vector>

class GIObjectives : public GInterface {
public:
    static constexpr int32_t GIID_OBJECTIVES = 57;

    GIObjectives() : GInterface(GIID_OBJECTIVES) {}
    ~GIObjectives() override = default;

    // The actions of action set 3 while the overlay is shown.
    static std::vector<int32_t> ActionList() { return {20, 14}; }

    // Shows (true) or hides the overlay; false, changing nothing, while the toggle is disabled.
    // Shown, the overlay becomes the only screen of interface layer 3; hidden, the layer is
    // emptied again unless the support manager is showing (it keeps the layer then). The caller
    // sets action set 3 to match: ActionList() when shown, empty when hidden and the support
    // manager is not showing.
    bool Activate(bool active, bool supportManagerShown);
    bool IsActive() const { return active; }

    // While set, neither the player's toggle nor Activate changes the overlay.
    bool toggleDisabled = false;

private:
    bool active = false;
};
