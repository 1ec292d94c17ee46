// Minimal: the machine's stored description is not read yet, so the check returns at once as it does
// when the description is absent; it lacks the detection, the change message and the default settings.
//
// The hardware check that the application's Init runs before the file system exists.
#include "app/SkeletonAppTessmark.h"

void cSkeletonAppTessmark::CheckHardwareChange() {}
