#pragma once
// Minimal: keeps its variant count and the variant it shows; it lacks the model's nodes, parts
// and everything else of a unit's model.
//
// The model of a unit entity.
#include <cstdint>

class MEntityModel {
public:
    explicit MEntityModel(int32_t variantCount = 0) : variantCount(variantCount) {}

    int32_t GetVariantCount() const { return variantCount; }
    int32_t GetVariant() const { return variant; }
    void SelectVariant(int32_t index) { variant = index; }

private:
    int32_t variantCount;
    int32_t variant = 0;
};
