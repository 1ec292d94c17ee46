#include "screens/options/KeyboardSetupHost.h"

namespace {

cKeyboardSetupHost* g_installedHost = nullptr;

} // namespace

void cKeyboardSetupHost::Install(cKeyboardSetupHost* host) {
    g_installedHost = host;
}

cKeyboardSetupHost* cKeyboardSetupHost::Installed() {
    return g_installedHost;
}
