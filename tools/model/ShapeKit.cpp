#include "tools/model/ShapeKit.h"

#include <algorithm>
#include <cmath>

namespace shapekit {

namespace {

cVector3 KitCross(const cVector3& a, const cVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

cVector3 KitUnit(const cVector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 1e-8f ? v * (1.0f / length) : cVector3{0, 1, 0};
}

// Two axes across a normal, for planar texture coordinates.
void KitAxes(const cVector3& n, cVector3& a, cVector3& b) {
    a = std::fabs(n.y) > 0.7f ? cVector3{1, 0, 0} : KitUnit(KitCross({0, 1, 0}, n));
    if (std::fabs(n.y) <= 0.7f) a = a * -1.0f;
    b = KitCross(n, a);
}

uint16_t KitIndex(uint32_t index) {
    return static_cast<uint16_t>(index);
}

} // namespace

void Fan(sShapeBuilder& s, const std::vector<cVector3>& polygon, const cVector3& normal, float texScale) {
    if (polygon.size() < 3) return;
    const cVector3 n = KitUnit(normal);
    cVector3 a, b;
    KitAxes(n, a, b);
    const uint32_t base = s.VertexCount();
    for (const cVector3& p : polygon)
        s.Vertex(p, n, cVector3::Dot(p, a) / texScale, -cVector3::Dot(p, b) / texScale);
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        // Keep the winding with the normal.
        const cVector3 face = KitCross(polygon[i] - polygon[0], polygon[i + 1] - polygon[0]);
        if (cVector3::Dot(face, n) >= 0.0f)
            s.indices.insert(s.indices.end(), {KitIndex(base), KitIndex(base + i), KitIndex(base + i + 1)});
        else
            s.indices.insert(s.indices.end(), {KitIndex(base), KitIndex(base + i + 1), KitIndex(base + i)});
    }
}

void Block(sShapeBuilder& s, const std::array<cVector3, 8>& c, float texScale) {
    // Each face's corners counter-clockwise seen from outside.
    static constexpr int32_t kFaces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    cVector3 centre{0, 0, 0};
    for (const cVector3& p : c)
        centre = centre + p * 0.125f;
    for (const auto& face : kFaces) {
        std::vector<cVector3> polygon;
        for (int32_t corner : face)
            polygon.push_back(c[static_cast<size_t>(corner)]);
        // A face squashed to a line (a wedge's edge) draws nothing.
        cVector3 normal = KitCross(polygon[2] - polygon[0], polygon[3] - polygon[1]);
        if (normal.LengthSquared() < 1e-10f) continue;
        const cVector3 mid = (polygon[0] + polygon[1] + polygon[2] + polygon[3]) * 0.25f;
        if (cVector3::Dot(normal, mid - centre) < 0.0f) normal = normal * -1.0f;
        Fan(s, polygon, normal, texScale);
    }
}

void Box(sShapeBuilder& s, const cVector3& centre, const cVector3& half, float texScale) {
    std::array<cVector3, 8> corners;
    for (int32_t i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = {centre.x + ((i & 1) ? half.x : -half.x),
                                           centre.y + ((i & 2) ? half.y : -half.y),
                                           centre.z + ((i & 4) ? half.z : -half.z)};
    Block(s, corners, texScale);
}

void Taper(sShapeBuilder& s, float cx, float cz, float y0, float y1, float hx0, float hz0, float hx1, float hz1,
           float dx, float dz, float texScale) {
    std::array<cVector3, 8> corners;
    for (int32_t i = 0; i < 8; ++i) {
        const bool top = (i & 2) != 0;
        const float hx = top ? hx1 : hx0, hz = top ? hz1 : hz0;
        corners[static_cast<size_t>(i)] = {cx + (top ? dx : 0.0f) + ((i & 1) ? hx : -hx), top ? y1 : y0,
                                           cz + (top ? dz : 0.0f) + ((i & 4) ? hz : -hz)};
    }
    Block(s, corners, texScale);
}

void Lathe(sShapeBuilder& s, const cVector3& start, const cVector3& axis,
           const std::vector<std::pair<float, float>>& profile, int32_t sides, float texScale, float squashY) {
    if (profile.size() < 2 || sides < 3) return;
    const cVector3 along = KitUnit(axis);
    // Across: x-like and y-like axes about the body's axis.
    const cVector3 side = std::fabs(along.y) > 0.9f ? cVector3{1, 0, 0} : KitUnit(KitCross({0, 1, 0}, along));
    const cVector3 up = KitCross(along, side);
    std::vector<std::vector<cVector3>> rows;
    std::vector<std::vector<std::pair<float, float>>> uvs;
    for (const auto& [distance, radius] : profile) {
        std::vector<cVector3> ring;
        std::vector<std::pair<float, float>> ringUv;
        for (int32_t i = 0; i <= sides; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            const cVector3 out = side * std::cos(angle) + up * (std::sin(angle) * squashY);
            ring.push_back(start + along * distance + out * radius);
            ringUv.push_back({distance / texScale, static_cast<float>(i) / static_cast<float>(sides)});
        }
        rows.push_back(ring);
        uvs.push_back(ringUv);
    }
    // Along the axis crossed with round it points inwards: turned round, the normals face out.
    Grid(s, rows, uvs, true);
}

void Tube(sShapeBuilder& s, const cVector3& a, const cVector3& b, float ra, float rb, int32_t sides, bool capped,
          float texScale) {
    const cVector3 d = b - a;
    const float length = d.Length();
    if (length < 1e-6f) return;
    if (capped)
        Lathe(s, a, d, {{0.0f, 0.0f}, {0.0f, ra}, {length, rb}, {length, 0.0f}}, sides, texScale);
    else
        Lathe(s, a, d, {{0.0f, ra}, {length, rb}}, sides, texScale);
}

void Grid(sShapeBuilder& s, const std::vector<std::vector<cVector3>>& rows,
          const std::vector<std::vector<std::pair<float, float>>>& uvs, bool flip) {
    if (rows.size() < 2 || rows[0].size() < 2) return;
    const size_t n = rows.size(), m = rows[0].size();
    const auto at = [&](size_t i, size_t j) { return rows[std::min(i, n - 1)][std::min(j, m - 1)]; };
    const uint32_t base = s.VertexCount();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j) {
            // Differences across neighbours; a collapsed row (a pointed end) borrows the next one.
            cVector3 di = at(i + 1, j) - at(i > 0 ? i - 1 : 0, j);
            cVector3 dj = at(i, j + 1) - at(i, j > 0 ? j - 1 : 0);
            cVector3 normal = KitCross(di, dj);
            if (normal.LengthSquared() < 1e-12f) {
                const size_t k = i + 1 < n ? i + 1 : i - 1;
                dj = at(k, j + 1) - at(k, j > 0 ? j - 1 : 0);
                normal = KitCross(di, dj);
            }
            if (normal.LengthSquared() < 1e-12f) {
                const size_t k = j + 1 < m ? j + 1 : j - 1;
                di = at(i + 1, k) - at(i > 0 ? i - 1 : 0, k);
                normal = KitCross(di, dj);
            }
            normal = KitUnit(normal);
            if (flip) normal = normal * -1.0f;
            s.Vertex(rows[i][j], normal, uvs[i][j].first, uvs[i][j].second);
        }
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = 0; j + 1 < m; ++j) {
            const uint32_t v00 = base + static_cast<uint32_t>(i * m + j), v10 = v00 + static_cast<uint32_t>(m);
            const uint32_t v01 = v00 + 1, v11 = v10 + 1;
            // cross(di, dj) is the front: (00, 10, 11) winds that way.
            if (!flip)
                s.indices.insert(s.indices.end(), {KitIndex(v00), KitIndex(v10), KitIndex(v11), KitIndex(v00),
                                                   KitIndex(v11), KitIndex(v01)});
            else
                s.indices.insert(s.indices.end(), {KitIndex(v00), KitIndex(v11), KitIndex(v10), KitIndex(v00),
                                                   KitIndex(v01), KitIndex(v11)});
        }
}

void Decal(sShapeBuilder& s, const cVector3& a, const cVector3& b, const cVector3& c, const cVector3& d) {
    const cVector3 n = KitUnit(KitCross(b - a, c - a));
    const uint32_t base = s.VertexCount();
    s.Vertex(a, n, 0, 1);
    s.Vertex(b, n, 1, 1);
    s.Vertex(c, n, 1, 0);
    s.Vertex(d, n, 0, 0);
    s.indices.insert(s.indices.end(), {KitIndex(base), KitIndex(base + 1), KitIndex(base + 2), KitIndex(base),
                                       KitIndex(base + 2), KitIndex(base + 3)});
}

sShapeBuilder& cPartMesh::Part(const std::string& texture, const std::array<float, 17>& colours) {
    for (sPart& part : parts)
        if (part.texture == texture && part.colours == colours) return part.shapes;
    parts.push_back({texture, colours, {}});
    return parts.back().shapes;
}

sModelMesh cPartMesh::Mesh(const char* shader) const {
    sShapeBuilder all;
    sModelMesh mesh;
    for (const sPart& part : parts) {
        const uint32_t offset = all.VertexCount();
        const uint32_t firstIndex = static_cast<uint32_t>(all.indices.size());
        all.vertices.insert(all.vertices.end(), part.shapes.vertices.begin(), part.shapes.vertices.end());
        for (uint16_t index : part.shapes.indices)
            all.indices.push_back(static_cast<uint16_t>(index + offset));
        sModelSubset subset;
        subset.firstIndex = firstIndex;
        subset.primitiveCount = static_cast<uint32_t>(part.shapes.indices.size()) / 3;
        subset.shader = shader;
        subset.textures.push_back({part.texture, 0});
        subset.lighting.push_back(part.colours);
        mesh.subsets.push_back(subset);
    }
    for (sModelSubset& subset : mesh.subsets)
        subset.vertexCount = all.VertexCount();
    mesh.indices = all.indices;
    mesh.streams.push_back(all.Stream());
    return mesh;
}

} // namespace shapekit
