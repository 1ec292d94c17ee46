#pragma once
// Minimal: keeps its variant count, the variant it shows and the hull number it was last asked to
// show; it lacks the model instance, the parts, the damage variants' nodes and the hull-number
// decals themselves.
//
// The model instance of a unit.
#include <cstdint>

class MEntityModel {
public:
    explicit MEntityModel(int32_t variantCount = 0) : variantCount(variantCount) {}

    int32_t GetVariantCount() const { return variantCount; }
    int32_t GetVariant() const { return variant; }
    void SelectVariant(int32_t index) { variant = index; }

    // Shows the number (0 to 999) on the model's hull-number decals.
    void SetNumber(int32_t number) {
        shownNumber = number;
        ++numberChanges;
    }
    int32_t ShownNumber() const { return shownNumber; }
    // How often SetNumber ran.
    int32_t NumberChanges() const { return numberChanges; }

private:
    int32_t variantCount;
    int32_t variant = 0;
    int32_t shownNumber = 0;
    int32_t numberChanges = 0;
};
