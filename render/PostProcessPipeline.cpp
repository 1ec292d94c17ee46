#include "render/PostProcessPipeline.h"

bool g_FloatTargets = false;
