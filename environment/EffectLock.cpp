#include "environment/EffectLock.h"

cEffectLock* GetEffectLock() {
    return cEffectLock::GetOrCreate();
}
