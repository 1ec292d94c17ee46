#pragma once
// The paints of the demo's units and buildings: the texture files that tools/texture's paint
// patterns make (tools/texture/PaintPatterns.h), and the small helpers the unit builders share.
#include "tools/model/ModelWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demopaint {

// The textures below the data folder. The enemy's are what a camouflage ("Camos") puts in place
// of the own side's.
inline constexpr const char* kHullOwn = "models/textures/hull_own.dds";
inline constexpr const char* kHullEnemy = "models/textures/hull_enemy.dds";
inline constexpr const char* kSteelOwn = "models/textures/steel_own.dds";
inline constexpr const char* kSteelEnemy = "models/textures/steel_enemy.dds";
inline constexpr const char* kDeck = "models/textures/deck.dds";
inline constexpr const char* kSteelDeck = "models/textures/steeldeck.dds";
inline constexpr const char* kPlaneOwn = "models/textures/plane_own.dds";
inline constexpr const char* kPlaneEnemy = "models/textures/plane_enemy.dds";
inline constexpr const char* kRoundelOwn = "models/textures/roundel_own.dds";
inline constexpr const char* kRoundelEnemy = "models/textures/roundel_enemy.dds";
inline constexpr const char* kConcrete = "models/textures/concrete.dds";
inline constexpr const char* kRoof = "models/textures/roof.dds";
inline constexpr const char* kCorrugated = "models/textures/corrugated.dds";
inline constexpr const char* kBrick = "models/textures/brick.dds";
inline constexpr const char* kFlightDeck = "models/textures/flightdeck.dds";
inline constexpr const char* kFoliage = "models/textures/foliage.dds";
// Plain white: parts whose look is their lighting colour (figures, glass, rubber).
inline constexpr const char* kPlain = "white.tga";

inline constexpr const char* kLitShader = "shaderfx/common/lit_textured.mshd";

// Diffuse, ambient, specular and emissive colours and the specular power of a lit material.
inline std::array<float, 17> Lit(float r, float g, float b, float shine = 0.3f) {
    return {r, g, b, 1.0f, r * 0.35f, g * 0.35f, b * 0.35f, 1.0f, shine, shine, shine, 1.0f, 0, 0, 0, 0, 20.0f};
}
// A paint texture at the given brightness.
inline std::array<float, 17> Shade(float k) {
    return Lit(k, k, k);
}

inline cMatrix4 Place(float x, float y, float z) {
    cMatrix4 m;
    m.SetTranslation({x, y, z});
    return m;
}

// The eight corners of a box (centre, half size): the point cloud of a convex collision part.
inline std::vector<cVector3> Corners(const std::pair<cVector3, cVector3>& box) {
    std::vector<cVector3> points;
    for (int32_t corner = 0; corner < 8; ++corner)
        points.push_back({box.first.x + ((corner & 1) ? box.second.x : -box.second.x),
                          box.first.y + ((corner & 2) ? box.second.y : -box.second.y),
                          box.first.z + ((corner & 4) ? box.second.z : -box.second.z)});
    return points;
}

// The paint textures as (path below the data folder, bytes), as "mktex <pattern> 256 256 <path>
// --dxt1 --mips" writes them.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildPaintTextures();

} // namespace demopaint

// A ship's three-bladed screw about the z axis, of the given radius, and its rudder (a blade of
// the given half height and chord about its node), shared by the ship models.
sModelMesh ShipPropellerMesh(float radius);
sModelMesh ShipRudderMesh(float height, float chord);
