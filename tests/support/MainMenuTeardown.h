#pragma once
// The end of a test that ran the real main menu view: the view goes, then the singletons its
// screens made on the way (the model queue, the mission tree, the loading screen, the class id
// table, the automation), the backgrounds, the dialog box and the GUI manager. The font manager,
// which the test's set-up made, is the test's to delete last.
#include "core/Automation.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiManager.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "screens/views/MainMenuView.h"
#include "units/classes/IdReplacementTable.h"

inline void DestroyMainMenuView() {
    g_MainMenuView.reset();
    {
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cModelLoadQueue::Instance();
        delete GIMissionTree::Instance();
        delete GILoading::Instance();
        delete cIdReplacementTable::Instance();
        delete cAutomation::Instance();
    }
    DestroyBackgroundsScreen();
    DestroyDialogBoxScreen();
    DestroyGuiManager();
}
