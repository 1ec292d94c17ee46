#include "scene/DebugFlags.h"

cDebugFlags* GetDebugFlags() {
    return cDebugFlags::GetOrCreate();
}
