#include "online/XenonSystemManager.h"

#include <cstring>

void XenonSystemManager::Update() {
    PumpNotifications();
}

void XenonSystemManager::SetSignedInUser(const cString& name) {
    if (IsSignedIn() && std::strcmp(userName.CStr(), name.CStr()) != 0) userChanged = true;
    userName = name;
    if (signInHook) signInHook();
}
