#pragma once
// Minimal: the overlay flag and an empty per-frame update; it lacks sign-in, notifications and
// every online service.
//
// The online system manager, created by the application's Init. Its overlay (the online
// service's guide) is never open in this version.
#include "core/RegisteredSingleton.h"

class XenonSystemManager : public cRegisteredSingleton<XenonSystemManager> {
public:
    XenonSystemManager() = default;
    ~XenonSystemManager() override = default;

    // Handles the online service's notifications and periodic status work.
    void Update();
    bool IsOverlayOpen() const { return overlayOpen; }

private:
    bool overlayOpen = false;
};
