#include "environment/EnvironmentHost.h"

namespace {

cEnvironmentHost* currentHost = nullptr;

} // namespace

cEnvironmentHost* cEnvironmentHost::Current() {
    return currentHost;
}

void cEnvironmentHost::SetCurrent(cEnvironmentHost* host) {
    currentHost = host;
}
