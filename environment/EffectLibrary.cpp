#include "environment/EffectLibrary.h"

cEffectLibrary* GetEffectLibrary() {
    return cEffectLibrary::GetOrCreate();
}
