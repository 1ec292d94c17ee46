#include "world/NetEntityServices.h"

namespace {

cNetEntityServices* current = nullptr;

} // namespace

cNetEntityServices* cNetEntityServices::Current() {
    return current;
}

void cNetEntityServices::SetCurrent(cNetEntityServices* services) {
    current = services;
}
