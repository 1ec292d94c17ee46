#pragma once
// Minimal: exists only; it lacks the cloud instances and the other sky objects it makes.
//
// The factory of cloud instances and the other sky objects, created by the application's Init and
// deleted by its Deinit.
#include "core/RegisteredSingleton.h"

class cSkyObjectFactory : public cRegisteredSingleton<cSkyObjectFactory> {
public:
    cSkyObjectFactory() = default;
    ~cSkyObjectFactory() override = default;
};
