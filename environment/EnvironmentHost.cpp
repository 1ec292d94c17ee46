#include "environment/EnvironmentHost.h"

namespace {

cEnvironmentHost* current = nullptr;

} // namespace

cEnvironmentHost* cEnvironmentHost::Current() {
    return current;
}

void cEnvironmentHost::SetCurrent(cEnvironmentHost* host) {
    current = host;
}
