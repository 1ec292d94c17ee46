#include "screens/map/Objectives.h"

#include "screens/ScreenTable.h"

bool GIObjectives::Activate(bool on, bool supportManagerShown) {
    if (toggleDisabled) return false;
    active = on;
    if (on) {
        Show();
        SetInterfaceLayer3({GIID_OBJECTIVES});
    } else {
        Hide();
        if (!supportManagerShown) SetInterfaceLayer3({});
    }
    return true;
}
