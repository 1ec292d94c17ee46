#include "platform/sync/Futex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the kernel waits on the atomic's own 32 bits");

namespace {
long Futex(const std::atomic<uint32_t>& word, int operation, uint32_t value) {
    // The kernel only compares and queues on the address; it never writes the word.
    auto* address = const_cast<std::atomic<uint32_t>*>(&word);
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(address), operation | FUTEX_PRIVATE_FLAG, value, nullptr,
                   nullptr, 0);
}
} // namespace

void FutexWait(const std::atomic<uint32_t>& word, uint32_t expected) {
    Futex(word, FUTEX_WAIT, expected);
}

int32_t FutexWake(const std::atomic<uint32_t>& word, int32_t count) {
    const long woken = Futex(word, FUTEX_WAKE, static_cast<uint32_t>(count));
    return woken > 0 ? static_cast<int32_t>(woken) : 0;
}

} // namespace platform
