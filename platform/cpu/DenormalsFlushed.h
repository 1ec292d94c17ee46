#pragma once
// Runs the calling thread's float arithmetic with denormals taken and given as zero for as long as
// it lives, then puts the thread's previous mode back. On x86 a denormal operand or result costs a
// microcode assist of a hundred cycles or more; values that decay step after step (a resting
// contact's impulses, warm-started from the last step) pass through that range and stay in it for
// many steps, so a loop that touches them slows several times over. Flushed, such a value becomes
// zero a little sooner than it would have: nothing above the denormal range changes.
//
// The mode is the thread's own, so every thread that runs the same work under this scope computes
// the same bits. Machines without the mode run as they are.
#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace platform {

class cDenormalsFlushed {
public:
#if defined(__SSE__) || defined(__x86_64__)
    // Flush to zero (results, bit 15) and denormals are zero (operands, bit 6).
    static constexpr uint32_t kFlushBits = 0x8040u;

    cDenormalsFlushed() : previous(_mm_getcsr()) {
        // Writing the control register costs more than reading it: a scope inside another skips it.
        if ((previous & kFlushBits) != kFlushBits) _mm_setcsr(previous | kFlushBits);
    }
    ~cDenormalsFlushed() {
        if ((previous & kFlushBits) != kFlushBits) _mm_setcsr(previous);
    }

private:
    uint32_t previous;
#else
    cDenormalsFlushed() = default;
#endif

public:
    cDenormalsFlushed(const cDenormalsFlushed&) = delete;
    cDenormalsFlushed& operator=(const cDenormalsFlushed&) = delete;
};

} // namespace platform
