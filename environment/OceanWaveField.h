#pragma once
// Minimal: exists only; it lacks the wave field itself.
//
// The ocean's wave-field singleton, made on first use by the ocean and deleted by the application's
// Deinit.
#include "core/Singleton.h"

class cOceanWaveField : public cSingleton<cOceanWaveField> {
public:
    cOceanWaveField() = default;
    ~cOceanWaveField() override = default;
};
