#include "net/NetObjects.h"

namespace {

NetObjectLookup lookup = nullptr;

} // namespace

void SetNetObjectLookup(NetObjectLookup newLookup) {
    lookup = newLookup;
}

SEntity* FindNetObject(uint16_t id) {
    return lookup ? lookup(id) : nullptr;
}
