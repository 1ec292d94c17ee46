#include "screens/options/OptionsHost.h"

namespace {

cOptionsHost* g_installedOptionsHost = nullptr;

} // namespace

void cOptionsHost::Install(cOptionsHost* host) {
    g_installedOptionsHost = host;
}

cOptionsHost* cOptionsHost::Installed() {
    return g_installedOptionsHost;
}
