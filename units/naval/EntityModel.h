#pragma once
// Minimal: keeps the hull number it was last asked to show; it lacks the model instance, the
// damage variants, the parts and the hull-number decals themselves.
//
// The model instance of a unit.
#include <cstdint>

class MEntityModel {
public:
    // Shows the number (0 to 999) on the model's hull-number decals.
    void SetNumber(int32_t number) {
        shownNumber = number;
        ++numberChanges;
    }

    int32_t ShownNumber() const { return shownNumber; }
    // How often SetNumber ran.
    int32_t NumberChanges() const { return numberChanges; }

private:
    int32_t shownNumber = 0;
    int32_t numberChanges = 0;
};
