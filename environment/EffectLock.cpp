#include "environment/EffectLock.h"

cEffectLock* GetEffectLock() {
    return cEffectLock::GetOrCreate();
}

cEffectPartLock* GetEffectPartLock() {
    return cEffectPartLock::GetOrCreate();
}
