#pragma once
// The hit-zone mesh of a model: triangles grouped into parts, one per damage zone, each part with
// a bounding-box tree so that a shot's segment finds its first crossing quickly, and a sphere
// query for blasts. It is read from a model file's "GeomMesh" chunk and is read-only afterwards.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "scene/SceneResource.h"

#include <cstdint>
#include <vector>

class cChunkNode;
class MGeomMesh;

// The zone index (0..14) of a part name, compared without case; -1 for any other name.
int32_t GetZoneType(const char* name);

// One zone of a mesh: its triangles in box-tree order and the tree's node boxes. The tree is
// implicit: node k covers a run of the triangle list, its children 2k+1 and 2k+2 the run's first
// half (rounded down) and the rest; a run of fewer than 21 triangles is a leaf.
class MGeomMeshPart {
public:
    static constexpr int32_t kLeafLimit = 21;

    MGeomMeshPart(int32_t zone, int32_t value, MGeomMesh* mesh) : zone(zone), value(value), mesh(mesh) {}
    virtual ~MGeomMeshPart() = default;
    MGeomMeshPart(const MGeomMeshPart&) = default;
    MGeomMeshPart(MGeomMeshPart&&) = default;
    MGeomMeshPart& operator=(const MGeomMeshPart&) = default;
    MGeomMeshPart& operator=(MGeomMeshPart&&) = default;

    // Sorts the triangle list into tree order and fills the node boxes.
    void BuildTree();

    // The crossing of the segment nearest to start (a crossing exactly at end counts).
    bool IntersectSegment(const cVector3& start, const cVector3& end, cVector3& hit) const;
    // Whether a triangle comes strictly within radius of the point; distance receives the nearest.
    bool DistanceToPoint(const cVector3& point, float radius, float& distance) const;
    // The middle of the root box; zero without a tree.
    void GetCentre(cVector3& centre) const;
    // Draws the first occupied node's box transformed by the matrix, in colour index colour mod 7.
    void DrawBox(const cMatrix4& matrix, int32_t colour) const;

    int32_t zone;
    int32_t value;
    MGeomMesh* mesh;
    std::vector<uint16_t> triangles;
    std::vector<cVector3> nodeMin;
    std::vector<cVector3> nodeMax;
    int32_t nodeCount = 0;

private:
    bool VisitSegment(int32_t node, int32_t first, int32_t count, const cVector3& start, cVector3& end,
                      cVector3& hit) const;
};

class MGeomMesh : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    static constexpr const char* kShortName = "GeomMesh";
    // Triangle and vertex numbers are kept in 16 bits.
    static constexpr int32_t kMaxTriangles = 65536;

    struct Triangle {
        uint16_t index[3];
    };
    // What a world-space segment test reports: the point struck and the part it lies on, with the
    // part's zone and value. The hit code copies it into its own records.
    struct SegmentHit {
        cVector3 point;
        int32_t zone = -1;
        int32_t value = -1;
        const MGeomMeshPart* part = nullptr;
    };
    // What a sphere query reports of one part within the radius.
    struct PartInRange {
        int32_t zone = 0;
        int32_t value = 0;
        // The part's nearest distance from the centre.
        float distance = 0.0f;
    };

    MGeomMesh() = default;
    ~MGeomMesh() override = default;

    // The factory's create operation: a new mesh read from the chunk, or null when the body is
    // refused (see Load).
    static MGeomMesh* Create(cChunkNode& node);
    // Reads the body of an open "GeomMesh" chunk. A file version below 4 leaves the mesh empty.
    // Counts that the body cannot hold, part numbers outside the parts, vertex indices outside
    // the vertices or more than 65,536 triangles refuse the mesh: false, a line in the log and an
    // empty mesh.
    bool Load(cChunkNode& node);

    void GetBounds(cVector3& minimum, cVector3& maximum) const;
    // The part whose crossing is nearest to start (the later part on a tie), or null.
    const MGeomMeshPart* IntersectSegment(const cVector3& start, const cVector3& end, cVector3& hit) const;
    // The same in world space; hit is filled only on a hit.
    bool IntersectSegmentWorld(const cMatrix4& world, const cMatrix4& inverse, const cVector3& start,
                               const cVector3& end, SegmentHit& hit) const;
    // Appends an entry per part within radius of the world point; true when any was appended.
    bool QuerySphere(const cMatrix4& world, const cMatrix4& inverse, const cVector3& point, float radius,
                     std::vector<PartInRange>& parts) const;
    // Draws every part's box in its colour.
    void DrawPartBoxes(const cMatrix4& matrix) const;

    const std::vector<MGeomMeshPart>& Parts() const { return parts; }
    const std::vector<cVector3>& Vertices() const { return vertices; }
    const std::vector<Triangle>& Triangles() const { return triangles; }

private:
    // Leaves the mesh empty.
    void Clear();
    // One part per zone except "fizika" and "bullet", at the zone's first position.
    void MergeParts();

    std::vector<MGeomMeshPart> parts;
    std::vector<cVector3> vertices;
    std::vector<Triangle> triangles;
    cVector3 boundsMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    cVector3 boundsMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
};
