#include "screens/options/OptionsHost.h"

namespace {

cOptionsHost* g_installedHost = nullptr;

} // namespace

void cOptionsHost::Install(cOptionsHost* host) {
    g_installedHost = host;
}

cOptionsHost* cOptionsHost::Installed() {
    return g_installedHost;
}
