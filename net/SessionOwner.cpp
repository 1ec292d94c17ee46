#include "net/SessionOwner.h"

namespace {

cSessionOwner* current = nullptr;

} // namespace

cSessionOwner* cSessionOwner::Current() {
    return current;
}

void cSessionOwner::SetCurrent(cSessionOwner* owner) {
    current = owner;
}
