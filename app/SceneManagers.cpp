#include "app/SceneManagers.h"

#include "app/MissionSave.h"
#include "core/SingletonRegistry.h"
#include "environment/Environment.h"
#include "mission/CaptionSequence.h"
#include "mission/DialogManager.h"
#include "mission/MessageManager.h"
#include "mission/Objectives.h"
#include "mission/PingList.h"
#include "screens/Messages.h"
#include "screens/views/InGameView.h"
#include "script/ScriptWatchList.h"
#include "units/markers/MarkerManager.h"
#include "units/traffic/TrafficManager.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"

cSceneManagers::cSceneManagers(GameWorld& world) : world(world) {}

cSceneManagers::~cSceneManagers() {
    DeleteSceneManagers();
    DeleteRemainingObjectives();
}

const void* cSceneManagers::Slot(int32_t slot) const {
    if (slot >= 0 && slot < 8) return objectives[static_cast<size_t>(slot)].get();
    switch (slot) {
    case 8:
        return world.environment.get();
    case 9:
        return pings.get();
    case 10:
        return world.scriptWatches.get();
    case 11:
        return world.traffic.get();
    case 12:
        return markers.get();
    case 13:
        return missionSave.get();
    case 14:
        return messages.get();
    case 15:
        return warnings;
    case 16:
        return dialogues.get();
    case 17:
        return captions.get();
    default:
        return nullptr;
    }
}

void cSceneManagers::DeleteSceneManagers() {
    world.traffic.reset();
    // The lists of the other slots stay until the world's objects are gone, and the scripts that
    // the teardown runs may still complete their objectives: they no longer reach the markers and
    // titles deleted here.
    for (auto& list : objectives)
        if (list) list->DetachSceneServices();
    markers.reset();
    for (size_t slot = 0; slot < 3; ++slot)
        objectives[slot].reset();
    world.environment.reset();
    pings.reset();
    world.scriptWatches.reset();
    messages.reset();
    DeleteWarningManager();
    // The messages screen, when it is still there, stops playing the queue first.
    if (g_InGameView && g_InGameView->messages) {
        g_InGameView->messages->SetDialogManager(nullptr);
        g_InGameView->messages->SetCaptionSequence(nullptr);
    }
    dialogues.reset();
    captions.reset();
}

void cSceneManagers::DeleteRemainingObjectives() {
    for (auto& slot : objectives)
        slot.reset();
}

void cSceneManagers::TakeWarningManager() {
    if (!warnings) warnings = GetWarningManager();
}

void cSceneManagers::DeleteWarningManager() {
    if (!warnings) return;
    // The singleton registry may have taken it down already at the process's end; only a manager
    // it still lists is ours to delete.
    cSingletonRegistry* registry = FindSingletonRegistry();
    if (registry && registry->Contains(warnings)) {
        registry->Remove(warnings);
        delete warnings;
    }
    warnings = nullptr;
}
