#include "environment/EffectDef.h"

#include "environment/EffectLibrary.h"

cEffectDef::~cEffectDef() {
    if (cEffectLibrary* library = cEffectLibrary::Instance()) library->Remove(this);
}
