#pragma once
// Pauses the leak checker for a scope. The OpenGL driver and SDL keep allocations until the
// process ends (some from libraries they unload, which the checker cannot even name), so tests
// that open a real drawing context make those allocations inside this scope.
#include "core/SanitizerBuild.h"

#if defined(VARDECK_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

class cLeakCheckPause {
public:
#if defined(VARDECK_ADDRESS_SANITIZER)
    cLeakCheckPause() {
        __lsan_disable();
    }
    ~cLeakCheckPause() {
        __lsan_enable();
    }
#else
    cLeakCheckPause() = default;
#endif
    cLeakCheckPause(const cLeakCheckPause&) = delete;
    cLeakCheckPause& operator=(const cLeakCheckPause&) = delete;
};
