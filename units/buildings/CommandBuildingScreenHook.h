#pragma once
// A command building whose installations or owner changed asks the HUD's command-building screen to
// refresh when that screen shows it. The screen sits above the units: the in-game view registers the
// receiver here while it exists. A building's world step runs on a worker thread, so the receiver
// only notes the request; the screen acts on it in its own update.
//
// The titles an owner change gives the local player ("globals.cbcaptured_you" ...) wait in one
// queue for the HUD, which takes them on the main thread and shows them as on-screen titles.
#include "core/String.h"

#include <vector>

class SEntity;

using CommandBuildingScreenHook = void (*)(const SEntity& building);

// Registers the receiver (null when it goes).
void SetCommandBuildingScreenHook(CommandBuildingScreenHook hook);
// Hands the building to the registered receiver; nothing without one.
void RequestCommandBuildingScreenRefresh(const SEntity& building);

// From any thread: a title for the local player, after those queued before it.
void QueueCommandBuildingTitle(const cString& key);
// The titles queued since the last call, oldest first.
std::vector<cString> TakeCommandBuildingTitles();
