#include "core/RecursiveLock.h"

cRecursiveLock::~cRecursiveLock() {
    if (!section.IsOwnedByCurrentThread()) return;
    while (recursionCount > 0) {
        --recursionCount;
        section.Leave();
    }
}

void cRecursiveLock::Enter() {
    section.Enter();
    ++recursionCount;
}

void cRecursiveLock::Leave() {
    if (!section.IsOwnedByCurrentThread()) return;
    --recursionCount;
    section.Leave();
}

bool cRecursiveLock::TryEnter() {
    if (!section.TryEnter()) return false;
    ++recursionCount;
    return true;
}

cRecursiveLock* CreateRecursiveLock(uint32_t spinCount) {
    return new cRecursiveLock(spinCount);
}

void DestroyRecursiveLock(cRecursiveLock*& lock) {
    delete lock;
    lock = nullptr;
}
