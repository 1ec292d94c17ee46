#pragma once
// The three sizes of decorative cloud that WorldParams::PlaceClouds chooses from: the scene
// template each is made from and the radius it keeps clear of the other clouds of its area.
#include <array>

struct sCloudSizeClass {
    char templateName[20];
    float radius;
};

inline constexpr std::array<sCloudSizeClass, 3> CloudSizeClasses{{
    {"CloudSmall", 100.0f},
    {"CloudMedium", 300.0f},
    {"CloudBig", 500.0f},
}};
