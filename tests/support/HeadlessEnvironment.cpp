// Every test process is headless unless its environment already says otherwise: the null window
// and sound backends, in-memory settings and a temporary documents folder, so a test run never
// opens a display or touches the user's files. Set before main, so every singleton sees it; a
// test that needs a real backend (the offscreen drawing tests) changes it for itself or its child.
#include <cstdlib>

namespace {

struct cHeadlessEnvironment {
    cHeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("VARDECK_HEADLESS", "1", 0);
    }
};

const cHeadlessEnvironment g_headlessEnvironment;

} // namespace
