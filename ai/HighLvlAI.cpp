#include "ai/HighLvlAI.h"

HighLvlAI* GetHighLvlAI() {
    return HighLvlAI::GetOrCreate();
}
