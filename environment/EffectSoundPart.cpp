#include "environment/EffectSoundPart.h"

#include <cstring>

void cEffectSoundPart::SetParameter(const char* name, float fraction) {
    ++setCount;
    for (auto& [key, value] : parameters)
        if (std::strcmp(key.CStr(), name) == 0) {
            value = fraction;
            return;
        }
    parameters.emplace_back(cString(name), fraction);
}

float cEffectSoundPart::Parameter(const char* name, float fallback) const {
    for (const auto& [key, value] : parameters)
        if (std::strcmp(key.CStr(), name) == 0) return value;
    return fallback;
}
