// Process entry: decides whether this copy may run (the access check and the single-instance
// lock), prepares what must exist before any engine object, runs the application object through
// its life and tears down the remaining singletons. See ProcessEntry.h.
#include "app/ProcessEntry.h"

int main() {
    return RunProcess();
}
