#pragma once
// Sleeping on a 32-bit word until another thread changes it, and waking a chosen number of such
// sleepers: the kernel's futex. Unlike a broadcast through an event, a waker can wake just one
// thread and let it wake the next, so that no single thread pays for every wake-up.
#include <atomic>
#include <cstdint>

namespace platform {

// Sleeps while word holds expected; returns at once when it does not. It may also return without
// a change, so callers wait in a loop that tests the word.
void FutexWait(const std::atomic<uint32_t>& word, uint32_t expected);
// Wakes up to count threads asleep on word; how many woke.
int32_t FutexWake(const std::atomic<uint32_t>& word, int32_t count);

} // namespace platform
