#include "render/Material.h"

void cMaterial::SetConstant(const char* constantName, const float* values, int32_t count) {
    std::vector<float> copy(values, values + count);
    for (auto& [name, held] : constants)
        if (name == constantName) {
            held = std::move(copy);
            return;
        }
    constants.emplace_back(constantName, std::move(copy));
}

const std::vector<float>* cMaterial::FindConstant(const char* constantName) const {
    for (const auto& [name, held] : constants)
        if (name == constantName) return &held;
    return nullptr;
}
