#pragma once
// Minimal: the type and state of an objective with the two tests the screens make; the rest of
// the record and the objectives themselves are not there yet.
//
// One objective of a party, as the map, minimap, objective screens and the HUD list them.
#include <cstdint>

struct ObjectiveRecord {
    // Types: "primary", "secondary", "hidden", "marker1", "marker2", "marker3".
    static constexpr int32_t kPrimary = 0;
    static constexpr int32_t kSecondary = 1;
    static constexpr int32_t kHidden = 2;
    static constexpr int32_t kMarker1 = 3;
    static constexpr int32_t kMarker2 = 4;
    static constexpr int32_t kMarker3 = 5;
    // States: "active", "completed", "failed".
    static constexpr int32_t kActive = 0;
    static constexpr int32_t kCompleted = 1;
    static constexpr int32_t kFailed = 2;

    bool IsActive() const { return state == kActive; }
    // A hidden objective shows only once it is completed; every other type always shows.
    bool IsShown() const { return type != kHidden || state == kCompleted; }

    int32_t type = kPrimary;
    int32_t state = kActive;
};
