#pragma once
// The key of the request the dialog box shows, or "" when it shows none (or there is no box).
#include "screens/DialogBox.h"

inline const char* ShownKey() {
    const GIDialogBox* box = GIDialogBox::Instance();
    const sDialogRequest* shown = box ? box->Current() : nullptr;
    return shown ? shown->key.CStr() : "";
}
