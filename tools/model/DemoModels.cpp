#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"

#include "tools/island/IslandShape.h"
#include "tools/model/IslandMesh.h"
#include "tools/model/MapModels.h"
#include "tools/model/ModelWriter.h"
#include "tools/model/ShapeKit.h"
#include "tools/texture/TextureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>

bool cByteSink::Seek(int64_t offset, int32_t origin) {
    const int64_t base = origin == kSeekStart ? 0 : origin == kSeekCurrent ? position : GetSize64();
    if (base + offset < 0) return false;
    position = base + offset;
    return true;
}

uint32_t cByteSink::Read(void*, uint32_t, uint32_t* outCount) {
    if (outCount) *outCount = 0;
    return 0;
}

uint32_t cByteSink::Write(const void* buffer, uint32_t count, uint32_t* outCount) {
    if (bytes.size() < static_cast<size_t>(position) + count) bytes.resize(static_cast<size_t>(position) + count);
    std::memcpy(bytes.data() + position, buffer, count);
    position += count;
    if (outCount) *outCount = count;
    return count;
}

namespace {

const char* const kShader = "shaderfx/common/lit_textured.mshd";
const char* const kSkinnedShader = "shaderfx/common/lit_textured_skinned.mshd";
const char* const kChecker = "models/demo_checker.tga";
const char* const kGradient = "models/demo_gradient.tga";
// The islands' ground: the ground shader's textures in its slot order (sand, grass, rock, blend
// noise) with their patterns and sizes.
const char* const kGroundShader = "shaderfx/terrain/ground.mshd";
struct sGroundTexture {
    const char* path;
    const char* pattern;
    uint32_t size;
};
constexpr sGroundTexture kGroundTextures[] = {{"textures/ground_sand.dds", "sand", 256},
                                              {"textures/ground_grass.dds", "grass", 256},
                                              {"textures/ground_rock.dds", "rock", 256},
                                              {"textures/ground_noise.dds", "groundnoise", 128}};

std::array<float, 17> Colours(float r, float g, float b) {
    return {r, g, b, 1.0f, r * 0.3f, g * 0.3f, b * 0.3f, 1.0f, 0.4f, 0.4f, 0.4f, 1.0f, 0, 0, 0, 0, 20.0f};
}

sModelSubset Subset(uint32_t firstIndex, uint32_t lastIndex, uint32_t vertices, const char* texture,
                    std::array<float, 17> colours) {
    sModelSubset subset;
    subset.firstIndex = firstIndex;
    subset.primitiveCount = (lastIndex - firstIndex) / 3;
    subset.vertexCount = vertices;
    subset.shader = kShader;
    subset.textures.push_back({texture, 0});
    subset.lighting.push_back(colours);
    return subset;
}

// A mesh of one shape, one subset.
template <class Build> sModelMesh ShapeMesh(Build build, const char* texture, std::array<float, 17> colours) {
    sShapeBuilder shapes;
    build(shapes);
    sModelMesh mesh;
    mesh.indices = shapes.indices;
    mesh.streams.push_back(shapes.Stream());
    mesh.subsets.push_back(
        Subset(0, static_cast<uint32_t>(shapes.indices.size()), shapes.VertexCount(), texture, colours));
    return mesh;
}

// The same vertices packed into shorts, with the table that unpacks them.
sModelStream Compressed(const sShapeBuilder& shapes, float range) {
    sModelStream stream;
    stream.format = "pssn4nssn4ussn2.mvfm";
    stream.count = shapes.VertexCount();
    for (uint32_t v = 0; v < shapes.VertexCount(); ++v) {
        const float* f = &shapes.vertices[static_cast<size_t>(v) * 8];
        const float values[10] = {f[0] / range, f[1] / range, f[2] / range, 0, f[3], f[4], f[5], 0, f[6] / 8, f[7] / 8};
        for (float value : values) {
            const int16_t packed =
                static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, value)) * 32767.0f));
            uint8_t two[2];
            std::memcpy(two, &packed, 2);
            stream.bytes.insert(stream.bytes.end(), two, two + 2);
        }
    }
    // Scale and offset per element: position, normal, texture coordinate.
    stream.decompression = {range, range, range, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 8, 8, 1, 1, 0, 0, 0, 0};
    return stream;
}

cMatrix4 At(float x, float y, float z) {
    cMatrix4 m;
    m.SetTranslation({x, y, z});
    return m;
}

// The stream of the shapes with each vertex's bone index (a float) after its texture coordinate.
sModelStream BoneIndexedStream(const sShapeBuilder& shapes, const std::vector<float>& bones) {
    sModelStream stream;
    stream.format = "pf43nf43uf42if41.mvfm";
    stream.count = shapes.VertexCount();
    for (uint32_t v = 0; v < shapes.VertexCount(); ++v) {
        const float* f = &shapes.vertices[static_cast<size_t>(v) * 8];
        float values[9];
        std::memcpy(values, f, 8 * sizeof(float));
        values[8] = bones[v];
        const auto* bytes = reinterpret_cast<const uint8_t*>(values);
        stream.bytes.insert(stream.bytes.end(), bytes, bytes + sizeof values);
    }
    return stream;
}

// A 3x4 matrix of a rotation about z by angle round the point (0, pivot, 0), column after column.
void PushBoneMatrix(std::vector<float>& out, float angle, float pivot) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Rows: (c, s, 0), (-s, c, 0), (0, 0, 1), translation pivot - pivot x rotation.
    const float rows[4][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {pivot * s, pivot * (1 - c), 0}};
    for (int32_t column = 0; column < 3; ++column)
        for (int32_t row = 0; row < 4; ++row)
            out.push_back(rows[row][column]);
}

std::vector<uint8_t> Finish(cRefPtr<cByteSink>& sink, cModelWriter& writer) {
    writer.Finish();
    return sink->bytes;
}

} // namespace

std::vector<uint8_t> BuildDemoModel() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);

    // Resources, indexed in this order.
    enum {
        kGround,
        kBlock,
        kTower,
        kBall,
        kDoor,
        kDoorAnim,
        kPillar,
        kParams,
        kArm,
        kArmAnim,
        kBone0,
        kBone1,
        kCamera,
        kWave
    };
    w.Begin("Resource");
    // 0: the ground plate, its ranges: the near subset up to 0.9, the far one beyond.
    {
        sShapeBuilder near, far;
        near.Plate({0, 0, 0}, 20, 20, 16, 0.5f);
        sModelMesh mesh;
        mesh.indices = near.indices;
        const uint32_t nearCount = static_cast<uint32_t>(near.indices.size());
        far.Plate({0, 0, 0}, 20, 20, 2, 0.0f);
        for (uint16_t index : far.indices)
            mesh.indices.push_back(static_cast<uint16_t>(index + near.VertexCount()));
        near.vertices.insert(near.vertices.end(), far.vertices.begin(), far.vertices.end());
        mesh.streams.push_back(near.Stream());
        mesh.subsets.push_back(Subset(0, nearCount, near.VertexCount(), kChecker, Colours(0.5f, 0.8f, 0.4f)));
        // The far range wears the other texture, so that the switch shows.
        mesh.subsets.push_back(Subset(nearCount, static_cast<uint32_t>(mesh.indices.size()), near.VertexCount(),
                                      kGradient, Colours(0.5f, 0.8f, 0.4f)));
        mesh.lodRanges = {{-1e10f, 0.9f, 0, 0}, {0.9f, 1e10f, 1, 1}};
        w.Mesh("Mesh", mesh);
    }
    // 1: a block on a compressed stream.
    {
        sShapeBuilder shapes;
        shapes.Box({0, 1, 0}, {1.5f, 1, 1.5f});
        sModelMesh mesh;
        mesh.indices = shapes.indices;
        mesh.streams.push_back(Compressed(shapes, 4.0f));
        mesh.subsets.push_back(Subset(0, static_cast<uint32_t>(shapes.indices.size()), shapes.VertexCount(), kGradient,
                                      Colours(0.9f, 0.6f, 0.3f)));
        w.Mesh("Mesh", mesh);
    }
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Cylinder({0, 0, 0}, 1, 5, 16);
                       },
                       kGradient, Colours(0.7f, 0.7f, 0.8f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Sphere({0, 1, 0}, 1, 8, 12);
                       },
                       kChecker, Colours(0.9f, 0.3f, 0.3f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({1, 1.5f, 0}, {1, 1.5f, 0.1f});
                       },
                       kGradient, Colours(0.6f, 0.4f, 0.2f)));
    // 5: the door swings open about its hinge over one second.
    {
        sModelTrack open{"open", {{"Rotation.H", 1, 1, {{3, 0.0f, 0.0f}, {3, -1.5707964f, 1.0f}}}}};
        sModelTrack close{"close", {{"Rotation.H", 1, 1, {{3, -1.5707964f, 0.0f}, {3, 0.0f, 1.0f}}}}};
        w.Animation({open, close});
    }
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Cylinder({0, 0, 0}, 0.4f, 3, 10);
                       },
                       kChecker, Colours(0.8f, 0.8f, 0.8f)));
    w.GroupParams(0.999f);
    // 8: the skinned arm: two bones, the lower block on the first, the upper on the second, which
    // bends at the elbow (height 1).
    {
        sShapeBuilder shapes;
        shapes.Box({0, 0.5f, 0}, {0.3f, 0.5f, 0.3f});
        const uint32_t lower = shapes.VertexCount();
        shapes.Box({0, 1.5f, 0}, {0.25f, 0.5f, 0.25f});
        std::vector<float> bones(shapes.VertexCount(), 1.0f);
        std::fill(bones.begin(), bones.begin() + lower, 0.0f);
        sModelMesh mesh;
        mesh.indices = shapes.indices;
        mesh.streams.push_back(BoneIndexedStream(shapes, bones));
        sModelSubset subset = Subset(0, static_cast<uint32_t>(shapes.indices.size()), shapes.VertexCount(), kGradient,
                                     Colours(0.3f, 0.5f, 0.9f));
        subset.shader = kSkinnedShader;
        mesh.subsets.push_back(subset);
        mesh.weightNames = {"arm_lower", "arm_upper"};
        w.Mesh("SkinedMesh", mesh);
        std::vector<float> frames;
        for (int32_t f = 0; f < 5; ++f) {
            const float angle = 0.4f * static_cast<float>(f < 3 ? f : 4 - f);
            PushBoneMatrix(frames, 0.0f, 0.0f);
            PushBoneMatrix(frames, angle, 1.0f);
        }
        w.BakedAnimation(2, {{2.0f, "wave", frames}});
    }
    w.Bone("arm_lower", {0, 0, 0}, {0, 0, 0}, 0);
    w.Bone("arm_upper", {0, 1, 0}, {0, 0, 0}, 0);
    w.Camera(1.5f, 4.0f / 3.0f, "tower");
    // The keyframe groups take over from the baked frames in a model that has both: the upper bone
    // bends by its own track.
    w.Animation({{"wave", {{"Rotation.B", 1, 3, {{3, 0.0f, 0.0f}, {3, 0.8f, 1.0f}}}}}});
    w.End();

    std::vector<sModelItem> items = {
        {-1, "demo", {}, {}, 0, {}},
        {0, "ground", {}, {kGround}, 0, {{{0, 0, 0, 29}}}},
        {0, "block", At(-6, 0, 4), {kBlock}, 0, {{{0, 1, 0, 2.2f}}}},
        {0, "tower", At(6, 0, 6), {kTower}, 0, {{{0, 2.5f, 0, 2.8f}}}},
        {0, "ball", At(0, 0, -4), {kBall}, 0, {{{0, 1, 0, 1}}}},
        {0, "door", At(-2, 0, 0), {kDoor, kDoorAnim}, 0, {{{1, 1.5f, 0, 1.9f}}}},
        {0, "pillars", {}, {kParams}, 3, {}},
        {6, "pillar_a", At(8, 0, -6), {kPillar}, 0, {{{0, 1.5f, 0, 1.6f}}}},
        {6, "pillar_b", At(10, 0, -6), {kPillar}, 0, {{{0, 1.5f, 0, 1.6f}}}},
        {0, "arm", At(3, 0, -2), {kArm, kArmAnim}, 0, {{{0, 1, 0, 1.5f}}}},
        {9, "arm_lower", {}, {kBone0}, 0, {}},
        {10, "arm_upper", At(0, 1, 0), {kBone1, kWave}, 0, {}},
        {0, "camera", At(0, 12, -22), {kCamera}, 0, {}},
    };
    w.Hierarchy(items);
    w.BoundingBox({-20, -1, -20}, {20, 6, 20});
    return Finish(sink, w);
}

sModelSubset GroundSubset(const sModelSubset& range) {
    sModelSubset ground = range;
    ground.shader = kGroundShader;
    ground.textures.clear();
    for (uint32_t slot = 0; slot < std::size(kGroundTextures); ++slot)
        ground.textures.push_back({kGroundTextures[slot].path, slot});
    // White, so that the textures show their own colours.
    ground.lighting = {Colours(1.0f, 1.0f, 1.0f)};
    return ground;
}

namespace {

// A white marking on the field's concrete, from (x0, z0) to (x1, z1) on the runway's height.
void Marking(sShapeBuilder& s, float x0, float z0, float x1, float z1) {
    const float y = island::kRunwayHeight + 0.03f;
    shapekit::Decal(s, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
}

// The airfield's paving on its graded ground: the runway of 400 x 30 m along x at (-300, 150),
// its top on the runway's height, with its edge lines, the centre line's dashes, the threshold
// bars and the touchdown blocks at both ends, and the taxiways from the hangars' aprons along the
// strip's south edge and along its north edge to its western end, where planes turn onto it.
shapekit::cPartMesh AirfieldPaving() {
    using namespace demopaint;
    constexpr float kMidX = (island::kFieldMinX + island::kFieldMaxX) / 2.0f;
    constexpr float kHalfLength = 200.0f, kHalfWidth = 15.0f, kMidZ = 150.0f;
    constexpr float kTop = island::kRunwayHeight;
    shapekit::cPartMesh m;
    // Each slab reaches 0.5 m down, under the ground graded 0.2 m below its top.
    sShapeBuilder& runway = m.Part(kConcrete, Shade(0.55f));
    shapekit::Box(runway, {kMidX, kTop - 0.25f, kMidZ}, {kHalfLength, 0.25f, kHalfWidth}, 8.0f);
    sShapeBuilder& taxiway = m.Part(kConcrete, Shade(0.7f));
    shapekit::Box(taxiway, {-379.0f, kTop - 0.26f, 170.0f}, {115.0f, 0.25f, 5.0f}, 8.0f);
    shapekit::Box(taxiway, {-193.0f, kTop - 0.26f, 131.0f}, {43.0f, 0.25f, 4.0f}, 8.0f);
    sShapeBuilder& paint = m.Part(kPlain, Lit(0.9f, 0.9f, 0.86f, 0.05f));
    const float x0 = kMidX - kHalfLength, x1 = kMidX + kHalfLength;
    const float z0 = kMidZ - kHalfWidth, z1 = kMidZ + kHalfWidth;
    Marking(paint, x0 + 2.0f, z0 + 0.6f, x1 - 2.0f, z0 + 1.4f);
    Marking(paint, x0 + 2.0f, z1 - 1.4f, x1 - 2.0f, z1 - 0.6f);
    for (float x = x0 + 60.0f; x + 15.0f <= x1 - 60.0f; x += 30.0f)
        Marking(paint, x, kMidZ - 0.45f, x + 15.0f, kMidZ + 0.45f);
    for (const float end : {x0 + 4.0f, x1 - 34.0f}) {
        for (int32_t bar = 0; bar < 8; ++bar) {
            // Four bars either side of the centre line.
            const float z = z0 + 2.5f + 3.2f * static_cast<float>(bar) + (bar >= 4 ? 4.4f : 0.0f);
            Marking(paint, end, z, end + 30.0f, z + 1.8f);
        }
    }
    for (const float end : {x0 + 100.0f, x1 - 145.0f})
        for (const float z : {kMidZ - 8.0f, kMidZ + 5.0f})
            Marking(paint, end, z, end + 45.0f, z + 3.0f);
    return m;
}

} // namespace

std::vector<uint8_t> BuildDemoIsland() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    // The island's height function meshed on the terrain's lattice (the heightmap samples the same),
    // its ground laid by height and slope from the ground textures.
    sModelMesh mesh = ShapeMesh([](sShapeBuilder& s) { IslandMesh(s); }, kGroundTextures[0].path,
                                Colours(1.0f, 1.0f, 1.0f));
    mesh.subsets[0] = GroundSubset(mesh.subsets[0]);
    w.Mesh("Mesh", mesh);
    w.Mesh("Mesh", AirfieldPaving().Mesh(demopaint::kLitShader));
    w.End();
    w.Hierarchy({{-1, "demo_island", {}, {}, 0, {}},
                 {0, "ground", {}, {0}, 0, {{{0, 12.5f, 0, 800}}}},
                 {0, "runway", {}, {1}, 0, {{{-300.0f, island::kRunwayHeight, 150.0f, 210.0f}}}}});
    w.BoundingBox({-island::kHalfExtent, island::kSeaFloor, -island::kHalfExtent},
                  {island::kHalfExtent, island::kPeak, island::kHalfExtent});
    return Finish(sink, w);
}

// A named point list of a ship model ("deckline", "wave", ...).
void PointList(cModelWriter& w, const char* identifier, int32_t number, const std::vector<cVector3>& points) {
    w.Begin("Aux");
    w.Begin("Identifier");
    w.Str(identifier);
    w.I32(number);
    w.End();
    w.Begin("Points");
    for (const cVector3& p : points) {
        w.F32(p.x);
        w.F32(p.y);
        w.F32(p.z);
    }
    w.End();
    w.End();
}


std::vector<uint8_t> BuildDemoTree() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    // A trunk and a round crown in one mesh of one subset: one instanced draw per node. The
    // foliage texture holds both: the trunk takes its bark (v from 0.82), the crown its leaves.
    sShapeBuilder shapes;
    shapes.Cylinder({0, 0, 0}, 0.6f, 5.0f, 6);
    const uint32_t trunk = shapes.VertexCount();
    shapes.Sphere({0, 7.0f, 0}, 3.0f, 5, 8);
    for (uint32_t v = 0; v < shapes.VertexCount(); ++v) {
        float& texV = shapes.vertices[static_cast<size_t>(v) * 8 + 7];
        texV = v < trunk ? 0.82f + 0.16f * texV : 0.78f * texV;
    }
    sModelMesh mesh;
    mesh.indices = shapes.indices;
    mesh.streams.push_back(shapes.Stream());
    mesh.subsets.push_back(Subset(0, static_cast<uint32_t>(shapes.indices.size()), shapes.VertexCount(),
                                  demopaint::kFoliage, Colours(1.0f, 1.0f, 1.0f)));
    w.Mesh("Mesh", mesh);
    w.End();
    w.Hierarchy({{-1, "demo_tree", {}, {0}, 0, {{{0, 5.0f, 0, 6.0f}}}}});
    w.BoundingBox({-3, 0, -3}, {3, 10, 3});
    return Finish(sink, w);
}

std::vector<uint8_t> BuildSkybox() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    // One sphere around the camera; its rings fall into three parts by height: the upper sky
    // ("_a"), the band at the horizon ("_b") and the lower half ("_c").
    sShapeBuilder shapes;
    const int32_t rings = 12, segments = 24;
    shapes.Sphere({0, 0, 0}, 1000.0f, rings, segments);
    sModelMesh mesh;
    mesh.indices = shapes.indices;
    mesh.streams.push_back(shapes.Stream());
    const uint32_t total = static_cast<uint32_t>(shapes.indices.size());
    const uint32_t perRing = total / rings;
    const uint32_t cuts[4] = {0, perRing * 5, perRing * 7, total};
    const char* const textures[3] = {"sky/skyboxdummy_a.tga", "sky/skyboxdummy_b.tga", "sky/skyboxdummy_c.tga"};
    for (int32_t part = 0; part < 3; ++part) {
        sModelSubset subset =
            Subset(cuts[part], cuts[part + 1], shapes.VertexCount(), textures[part], Colours(1.0f, 1.0f, 1.0f));
        subset.shader = "skybox.mshd";
        mesh.subsets.push_back(subset);
    }
    w.Mesh("Mesh", mesh);
    w.End();
    w.Hierarchy({{-1, "skybox", {}, {}, 0, {}}, {0, "sky", {}, {0}, 0, {}}});
    w.BoundingBox({-1000, -1000, -1000}, {1000, 1000, 1000});
    return Finish(sink, w);
}

// A lightning bolt: a crooked ribbon from the cloud base down to the sea, crossed by a second one
// turned a quarter, so that it shows from every side. The texture runs across the ribbon (u) and
// along it (v); each seed bends it its own way.
std::vector<uint8_t> BuildBolt(uint32_t seed) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    uint32_t state = seed * 2654435761u + 7u;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    };
    constexpr int32_t kSteps = 16;
    constexpr float kHeight = 900.0f, kHalfWidth = 18.0f;
    std::vector<cVector3> spine;
    cVector3 at{0.0f, kHeight, 0.0f};
    for (int32_t i = 0; i <= kSteps; ++i) {
        spine.push_back(at);
        at = at + cVector3{next() * 120.0f, -kHeight / kSteps, next() * 120.0f};
    }
    sShapeBuilder shapes;
    for (const cVector3& across : {cVector3{kHalfWidth, 0.0f, 0.0f}, cVector3{0.0f, 0.0f, kHalfWidth}}) {
        const auto start = static_cast<uint16_t>(shapes.VertexCount());
        const cVector3 normal = across.x != 0.0f ? cVector3{0.0f, 0.0f, 1.0f} : cVector3{1.0f, 0.0f, 0.0f};
        for (int32_t i = 0; i <= kSteps; ++i) {
            const float v = static_cast<float>(i) / kSteps;
            shapes.Vertex(spine[static_cast<size_t>(i)] - across, normal, 0.0f, v);
            shapes.Vertex(spine[static_cast<size_t>(i)] + across, normal, 1.0f, v);
        }
        for (int32_t i = 0; i < kSteps; ++i) {
            const auto v = static_cast<uint16_t>(start + 2 * i);
            shapes.indices.insert(shapes.indices.end(),
                                  {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 3), v,
                                   static_cast<uint16_t>(v + 3), static_cast<uint16_t>(v + 2)});
        }
    }
    sModelMesh mesh;
    mesh.indices = shapes.indices;
    mesh.streams.push_back(shapes.Stream());
    sModelSubset subset = Subset(0, static_cast<uint32_t>(shapes.indices.size()), shapes.VertexCount(),
                                 "Effects/Lightning/lightning_002.dds", Colours(1.0f, 1.0f, 1.0f));
    subset.shader = "3dLightning.mshd";
    mesh.subsets.push_back(subset);
    w.Mesh("Mesh", mesh);
    w.End();
    w.Hierarchy({{-1, "villam", {}, {}, 0, {}}, {0, "bolt", {}, {0}, 0, {}}});
    w.BoundingBox({-1000, 0, -1000}, {1000, kHeight, 1000});
    return Finish(sink, w);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildDemoTextures() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> textures = {
        {kChecker, texturewriter::TgaBytes(texturewriter::MakePattern("checker", 64, 64))},
        {kGradient, texturewriter::TgaBytes(texturewriter::MakePattern("gradient", 64, 64))}};
    // What "mktex <pattern> <size> <size> <path> --dxt1 --mips" writes.
    for (const sGroundTexture& texture : kGroundTextures)
        textures.push_back({texture.path, texturewriter::DdsBytes(texturewriter::MakePattern(
                                                                     texture.pattern, texture.size, texture.size),
                                                                 true, true)});
    for (auto& paint : demopaint::BuildPaintTextures())
        textures.push_back(std::move(paint));
    return textures;
}

bool WriteDemoModels(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = BuildDemoTextures();
    files.push_back({"models/terrain/demo.mmod", BuildDemoModel()});
    files.push_back({"models/terrain/demo_island.mmod", BuildDemoIsland()});
    files.push_back({"models/foliage/demo_tree.mmod", BuildDemoTree()});
    files.push_back({"units/destroyer/destroyer.mmod", BuildDestroyer()});
    files.push_back({"units/destroyer/destroyer_gun.mmod", BuildDestroyerGun()});
    files.push_back({"units/fighter/fighter.mmod", BuildFighter()});
    files.push_back({"units/transport/transport.mmod", BuildTransport()});
    files.push_back({"units/torpedobomber/torpedobomber.mmod", BuildTorpedoBomber()});
    files.push_back({"units/divebomber/divebomber.mmod", BuildDiveBomber()});
    files.push_back({"units/fighter/fighter_enemy.mmod", BuildFighter(true)});
    files.push_back({"units/transport/transport_enemy.mmod", BuildTransport(true)});
    files.push_back({"units/torpedobomber/torpedobomber_enemy.mmod", BuildTorpedoBomber(true)});
    files.push_back({"units/divebomber/divebomber_enemy.mmod", BuildDiveBomber(true)});
    files.push_back({"units/submarine/submarine.mmod", BuildSubmarine()});
    files.push_back({"units/carrier/carrier.mmod", BuildCarrier()});
    files.push_back({"units/landingship/landingship.mmod", BuildLandingShip()});
    files.push_back({"units/watermine/watermine.mmod", BuildWaterMine()});
    files.push_back({"units/cargoship/cargoship.mmod", BuildCargoShip()});
    files.push_back({"units/cargoship/thrower.mmod", BuildDepthChargeThrower()});
    files.push_back({"units/cargoship/depthcharge.mmod", BuildLoadedDepthCharge()});
    files.push_back({"units/drogue/drogue.mmod", BuildTargetDrogue()});
    files.push_back({"units/fort/coastfort.mmod", BuildCoastFort()});
    for (auto& prop : BuildPropModels())
        files.push_back(std::move(prop));
    for (auto& vehicle : BuildLandVehicleModels())
        files.push_back(std::move(vehicle));
    for (auto& building : BuildIslandBuildingModels())
        files.push_back(std::move(building));
    files.push_back({"sky/skybox.mmod", BuildSkybox()});
    for (auto& debris : BuildFloatingDebrisModels())
        files.push_back(std::move(debris));
    for (auto& crate : BuildCrateModels())
        files.push_back(std::move(crate));
    for (auto& decoration : BuildDecorationModels())
        files.push_back(std::move(decoration));
    for (uint32_t i = 1; i <= 7; ++i)
        files.push_back({"Effects/Lightning/villam_00" + std::to_string(i) + ".MMOD", BuildBolt(i)});
    for (auto& map : BuildMapModels())
        files.push_back(std::move(map));
    for (const auto& [name, bytes] : files) {
        const fs::path path = fs::path(folder) / name;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (!texturewriter::WriteFile(path.string(), bytes)) return false;
    }
    return true;
}
