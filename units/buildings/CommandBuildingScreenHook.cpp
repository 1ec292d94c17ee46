#include "units/buildings/CommandBuildingScreenHook.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// Set on the main thread, read from the buildings' steps on the workers.
std::atomic<CommandBuildingScreenHook> g_hook{nullptr};

// Owner changes arrive by message, which a building's step on a worker may post and handle.
std::mutex g_titleLock;
std::vector<cString> g_titles;

} // namespace

void SetCommandBuildingScreenHook(CommandBuildingScreenHook hook) {
    g_hook.store(hook);
}

void RequestCommandBuildingScreenRefresh(const SEntity& building) {
    if (const CommandBuildingScreenHook hook = g_hook.load()) hook(building);
}

void QueueCommandBuildingTitle(const cString& key) {
    const std::lock_guard<std::mutex> guard(g_titleLock);
    g_titles.push_back(key);
}

std::vector<cString> TakeCommandBuildingTitles() {
    const std::lock_guard<std::mutex> guard(g_titleLock);
    return std::exchange(g_titles, {});
}
