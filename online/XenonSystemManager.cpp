#include "online/XenonSystemManager.h"

// With no online service there are no notifications to handle.
void XenonSystemManager::Update() {}

void XenonSystemManager::SetSignedInUser(const cString& name) {
    userName = name;
    if (signInHook) signInHook();
}
