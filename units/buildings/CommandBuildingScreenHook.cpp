#include "units/buildings/CommandBuildingScreenHook.h"

#include <atomic>

namespace {

// Set on the main thread, read from the buildings' steps on the workers.
std::atomic<CommandBuildingScreenHook> g_hook{nullptr};

} // namespace

void SetCommandBuildingScreenHook(CommandBuildingScreenHook hook) {
    g_hook.store(hook);
}

void RequestCommandBuildingScreenRefresh(const SEntity& building) {
    if (const CommandBuildingScreenHook hook = g_hook.load()) hook(building);
}
