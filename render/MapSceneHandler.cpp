#include "render/MapSceneHandler.h"

#include "core/LockGuard.h"

cMapSceneHandler* GetSceneHandler() {
    return cMapSceneHandler::GetOrCreate();
}

void DestroySceneHandler() {
    if (!cMapSceneHandler::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    // The singleton base takes the handler off the registry.
    delete cMapSceneHandler::Instance();
}
