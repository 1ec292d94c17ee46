#include "app/DebugOutput.h"

cDebugOutput* GetDebugOutput() {
    return cDebugOutput::GetOrCreate();
}
