#pragma once
// Shapes for the demo's ships, planes and buildings beyond the builder's boxes and upright
// cylinders: blocks of any eight corners (tapered houses, wedges, roofs), tubes along any axis,
// bodies of revolution from a profile, lofted grids (hull plating) and flat fans. Texture
// coordinates run in metres divided by the given scale, so that a tiling paint keeps its size on
// every part. Every triangle's winding agrees with its outward normal.
#include "tools/model/ModelWriter.h"

#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace shapekit {

// A block of eight corners, indexed as bit 0 +x, bit 1 +y, bit 2 +z (the corners of a box).
void Block(sShapeBuilder& s, const std::array<cVector3, 8>& corners, float texScale);
// An axis-aligned box (centre, half size).
void Box(sShapeBuilder& s, const cVector3& centre, const cVector3& half, float texScale);
// A block standing on y0 up to y1, its foot of half size (hx0, hz0) and its top of (hx1, hz1),
// the top's centre shifted by (dx, dz) from the foot's centre (cx, cz).
void Taper(sShapeBuilder& s, float cx, float cz, float y0, float y1, float hx0, float hz0, float hx1, float hz1,
           float dx = 0.0f, float dz = 0.0f, float texScale = 4.0f);
// A tube from a to b, of radius ra at a and rb at b, closed at both ends when capped.
void Tube(sShapeBuilder& s, const cVector3& a, const cVector3& b, float ra, float rb, int32_t sides, bool capped,
          float texScale = 4.0f);
// A body of revolution about the axis from `start` along the unit `axis`: the profile's
// (distance along, radius) pairs in order; a radius of 0 closes the body at that point.
void Lathe(sShapeBuilder& s, const cVector3& start, const cVector3& axis,
           const std::vector<std::pair<float, float>>& profile, int32_t sides, float texScale = 4.0f,
           float squashY = 1.0f);
// A grid surface: rows[i][j] with its texture coordinates; flip turns the normals (and windings)
// round.
void Grid(sShapeBuilder& s, const std::vector<std::vector<cVector3>>& rows,
          const std::vector<std::vector<std::pair<float, float>>>& uvs, bool flip);
// A flat convex polygon seen from the side its normal points to, as a fan from its first corner.
void Fan(sShapeBuilder& s, const std::vector<cVector3>& polygon, const cVector3& normal, float texScale);
// A thin flat plate from the quad (a, b, c, d), counter-clockwise seen from its front, with the
// texture spanning it once: a marking laid on a surface.
void Decal(sShapeBuilder& s, const cVector3& a, const cVector3& b, const cVector3& c, const cVector3& d);

// Parts of one mesh in their own materials: one subset per part, in the order they were made.
class cPartMesh {
public:
    sShapeBuilder& Part(const std::string& texture, const std::array<float, 17>& colours);
    sModelMesh Mesh(const char* shader) const;
    bool Empty() const { return parts.empty(); }

private:
    struct sPart {
        std::string texture;
        std::array<float, 17> colours;
        sShapeBuilder shapes;
    };
    // A deque: the references Part hands out stay valid as parts are added.
    std::deque<sPart> parts;
};

} // namespace shapekit
