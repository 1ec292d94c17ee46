#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"

#include "tools/island/IslandShape.h"
#include "tools/model/IslandMesh.h"
#include "tools/model/MapModels.h"
#include "tools/model/ModelWriter.h"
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
    w.End();
    w.Hierarchy({{-1, "demo_island", {}, {}, 0, {}}, {0, "ground", {}, {0}, 0, {{{0, 12.5f, 0, 800}}}}});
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

// The eight corners of a box (centre, half size): the point cloud of a convex collision part.
static std::vector<cVector3> BoxCorners(const std::pair<cVector3, cVector3>& box) {
    std::vector<cVector3> points;
    for (int32_t corner = 0; corner < 8; ++corner)
        points.push_back({box.first.x + ((corner & 1) ? box.second.x : -box.second.x),
                          box.first.y + ((corner & 2) ? box.second.y : -box.second.y),
                          box.first.z + ((corner & 4) ? box.second.z : -box.second.z)});
    return points;
}

// A piece of decoration, "<path>": one node of one mesh made of boxes, with its "fire" point (where
// the piece's fire or fake gunfire shows) when one is given.
static std::vector<uint8_t> BuildDecoration(const char* name, const std::vector<std::pair<cVector3, cVector3>>& boxes,
                                            std::array<float, 17> colours, const std::vector<cVector3>& fire) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    w.Mesh("Mesh", ShapeMesh(
                       [&boxes](sShapeBuilder& s) {
                           for (const auto& [centre, half] : boxes)
                               s.Box(centre, half);
                       },
                       kChecker, colours));
    if (!fire.empty()) PointList(w, "fire", 0, fire);
    w.End();
    cVector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& [c, h] : boxes) {
        lo = {std::min(lo.x, c.x - h.x), std::min(lo.y, c.y - h.y), std::min(lo.z, c.z - h.z)};
        hi = {std::max(hi.x, c.x + h.x), std::max(hi.y, c.y + h.y), std::max(hi.z, c.z + h.z)};
    }
    w.Hierarchy({{-1, name, {}, {}, 0, {}}, {0, std::string(name) + "_mesh", {}, {0}, 0, {}}});
    w.BoundingBox(lo, hi);
    return Finish(sink, w);
}

// One floating piece of a sunken ship, "structures/vizen_lebego_dolgok/<name>.MMOD": a single
// node of one mesh, lying on its waterline.
static std::vector<uint8_t> BuildFloatingDebris(const char* name, const std::vector<std::pair<cVector3, cVector3>>& boxes,
                                                std::array<float, 17> colours) {
    return BuildDecoration(name, boxes, colours, {});
}

// A soldier figure, "soldiers/sailor.mmod", 1.8 m tall with its feet at the origin and facing +z:
// the body (torso, head and rifle) with the legs hung from the hip, the rifle's muzzle as its "fire"
// point. Its animation groups: "idle" (breathing, 2 s), "run" (a bob and the legs' swing, 1 s, two
// strides), "fire" (the recoil, 0.4 s) and "die" (falling backwards, 1 s).
static std::vector<uint8_t> BuildSoldierFigure() {
    enum : int32_t { kBody, kBodyAnim, kLegs, kLegsAnim };
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0, 1.25f, 0}, {0.22f, 0.35f, 0.14f});
                           s.Box({0, 1.7f, 0}, {0.11f, 0.11f, 0.11f});
                           s.Box({0.25f, 1.35f, 0.35f}, {0.03f, 0.03f, 0.45f});
                       },
                       kChecker, Colours(0.25f, 0.3f, 0.45f)));
    w.Animation({{"idle", {{"Position.Y", 1, 1, {{3, 0.0f, 0.0f}, {3, 0.015f, 1.0f}, {3, 0.0f, 2.0f}}}}},
                 {"run",
                  {{"Position.Y",
                    1,
                    1,
                    {{3, 0.0f, 0.0f}, {3, 0.05f, 0.25f}, {3, 0.0f, 0.5f}, {3, 0.05f, 0.75f}, {3, 0.0f, 1.0f}}}}},
                 {"fire", {{"Position.Z", 1, 1, {{3, 0.0f, 0.0f}, {3, -0.05f, 0.1f}, {3, 0.0f, 0.4f}}}}},
                 {"die", {{"Rotation.P", 1, 1, {{3, 0.0f, 0.0f}, {3, -1.5707964f, 1.0f}}}}}});
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0, -0.45f, 0}, {0.18f, 0.45f, 0.1f});
                       },
                       kChecker, Colours(0.2f, 0.2f, 0.25f)));
    w.Animation(
        {{"run", {{"Rotation.P", 1, 1, {{3, 0.0f, 0.0f}, {3, 0.5f, 0.25f}, {3, -0.5f, 0.75f}, {3, 0.0f, 1.0f}}}}}});
    PointList(w, "fire", 0, {{0.25f, 1.35f, 0.8f}});
    w.End();
    w.Hierarchy({{-1, "sailor", {}, {}, 0, {}},
                 {0, "sailor_body", {}, {kBody, kBodyAnim}, 0, {}},
                 {1, "sailor_legs", At(0, 0.9f, 0), {kLegs, kLegsAnim}, 0, {}}});
    w.BoundingBox({-0.25f, 0, -0.15f}, {0.3f, 1.85f, 0.8f});
    return Finish(sink, w);
}

// The harbour's flag, "decoration/harbour_flag.mmod": a 7 m pole and its flag, which waves about
// the pole in its one animation group ("wave", 2 s).
static std::vector<uint8_t> BuildHarbourFlag() {
    enum : int32_t { kPole, kFlag, kWave };
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Cylinder({0, 0, 0}, 0.08f, 7, 8);
                       },
                       kChecker, Colours(0.85f, 0.85f, 0.8f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0.9f, 0, 0}, {0.9f, 0.5f, 0.02f});
                       },
                       kChecker, Colours(0.2f, 0.35f, 0.8f)));
    w.Animation({{"wave", {{"Rotation.H", 1, 1, {{3, 0.0f, 0.0f}, {3, 0.35f, 1.0f}, {3, 0.0f, 2.0f}}}}}});
    w.End();
    w.Hierarchy({{-1, "harbour_flag", {}, {}, 0, {}},
                 {0, "harbour_flag_pole", {}, {kPole}, 0, {}},
                 {0, "harbour_flag_cloth", At(0, 6.4f, 0), {kFlag, kWave}, 0, {}}});
    w.BoundingBox({-0.1f, 0, -0.1f}, {1.8f, 7, 0.1f});
    return Finish(sink, w);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildDecorationModels() {
    const auto burnt = Colours(0.16f, 0.14f, 0.12f);
    const auto red = Colours(0.8f, 0.15f, 0.1f);
    const auto grey = Colours(0.45f, 0.48f, 0.5f);
    const auto olive = Colours(0.4f, 0.45f, 0.35f);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A burnt-out boat lying on its side, its fire amidships.
    files.push_back({"wrecks/shore_wreck.mmod",
                     BuildDecoration("shore_wreck", {{{0, 0.6f, 0}, {1.4f, 0.6f, 4.5f}}, {{0, 1.5f, -1}, {0.6f, 0.4f, 1}}},
                                     burnt, {{0, 1.4f, 0.5f}, {0, 1.4f, -2}})});
    // A burnt-out lorry: its chassis, the cab's shell and what is left of the load bed.
    files.push_back({"wrecks/truck_wreck.mmod", BuildDecoration("truck_wreck",
                                                                {{{0, 0.5f, 0}, {1.1f, 0.2f, 3.4f}},
                                                                 {{0, 1.3f, 2.4f}, {1.2f, 0.6f, 0.9f}},
                                                                 {{0, 1.0f, -1.2f}, {1.2f, 0.3f, 2.2f}}},
                                                                burnt, {{0, 1.6f, 0.5f}})});
    // A red buoy: a float and a mast.
    files.push_back({"decoration/buoy_red.mmod",
                     BuildDecoration("buoy_red", {{{0, 0, 0}, {0.6f, 0.5f, 0.6f}}, {{0, 1.2f, 0}, {0.08f, 0.8f, 0.08f}}},
                                     red, {})});
    // A ship's plank and a plane's wing, thrown by explosions and break-ups.
    files.push_back(
        {"debris/ship_plank.mmod", BuildDecoration("ship_plank", {{{0, 0, 0}, {0.15f, 0.05f, 1.6f}}}, grey, {})});
    files.push_back(
        {"debris/plane_wing.mmod", BuildDecoration("plane_wing", {{{0, 0, 0}, {2.4f, 0.08f, 0.8f}}}, olive, {})});
    files.push_back({"soldiers/sailor.mmod", BuildSoldierFigure()});
    files.push_back({"decoration/harbour_flag.mmod", BuildHarbourFlag()});
    return files;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildFloatingDebrisModels() {
    const auto wood = Colours(0.45f, 0.32f, 0.2f);
    const auto grey = Colours(0.4f, 0.42f, 0.4f);
    const auto orange = Colours(0.9f, 0.45f, 0.1f);
    const std::string folder = "structures/vizen_lebego_dolgok/";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // An upturned boat, a crate, a rubber dinghy, a drifting bundle, planks and a life ring.
    files.push_back({folder + "borult_csonak.MMOD",
                     BuildFloatingDebris("borult_csonak", {{{0, 0.2f, 0}, {0.9f, 0.4f, 2.8f}}}, grey)});
    files.push_back({folder + "box.MMOD", BuildFloatingDebris("box", {{{0, 0.1f, 0}, {0.5f, 0.5f, 0.5f}}}, wood)});
    files.push_back({folder + "gumicsonak.MMOD",
                     BuildFloatingDebris("gumicsonak",
                                         {{{0.7f, 0.2f, 0}, {0.25f, 0.25f, 1.6f}}, {{-0.7f, 0.2f, 0}, {0.25f, 0.25f, 1.6f}},
                                          {{0, 0.05f, 0}, {0.5f, 0.05f, 1.5f}}},
                                         orange)});
    files.push_back({folder + "vizihulla_02.MMOD",
                     BuildFloatingDebris("vizihulla_02", {{{0, 0, 0}, {0.3f, 0.15f, 0.9f}}}, grey)});
    files.push_back({folder + "debrish_01.MMOD",
                     BuildFloatingDebris("debrish_01",
                                         {{{0, 0, 0}, {0.15f, 0.05f, 1.8f}}, {{0.4f, 0, 0.3f}, {0.15f, 0.05f, 1.4f}},
                                          {{0.2f, 0.1f, 0}, {0.9f, 0.05f, 0.15f}}},
                                         wood)});
    files.push_back({folder + "mentoov.MMOD",
                     BuildFloatingDebris("mentoov",
                                         {{{0.35f, 0, 0}, {0.1f, 0.08f, 0.3f}}, {{-0.35f, 0, 0}, {0.1f, 0.08f, 0.3f}},
                                          {{0, 0, 0.35f}, {0.3f, 0.08f, 0.1f}}, {{0, 0, -0.35f}, {0.3f, 0.08f, 0.1f}}},
                                         orange)});
    return files;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildCrateModels() {
    const auto wood = Colours(0.5f, 0.36f, 0.22f);
    const auto dark = Colours(0.32f, 0.24f, 0.16f);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A cube, a flat case, a long box and a split crate with a loose board.
    files.push_back(
        {"particles/models/crate01.mmod", BuildFloatingDebris("crate01", {{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}}, wood)});
    files.push_back(
        {"particles/models/crate02.mmod", BuildFloatingDebris("crate02", {{{0, 0, 0}, {0.6f, 0.25f, 0.4f}}}, dark)});
    files.push_back(
        {"particles/models/crate03.mmod", BuildFloatingDebris("crate03", {{{0, 0, 0}, {0.3f, 0.3f, 0.9f}}}, wood)});
    files.push_back({"particles/models/crate04.mmod",
                     BuildFloatingDebris("crate04",
                                         {{{0, 0, 0}, {0.45f, 0.3f, 0.45f}}, {{0.2f, 0.4f, 0}, {0.5f, 0.04f, 0.12f}}},
                                         dark)});
    return files;
}

std::vector<uint8_t> BuildSubmarine() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex part carries its leading value.
    cModelWriter w(sink.Get(), 12);
    const std::pair<cVector3, cVector3> hullPart{{0, 0, 0}, {3.1f, 3.5f, 38}};
    w.Begin("Resource");
    // 0: the hull, 1: the conning tower, 2: the periscope, 3: a propeller, 4: the rudder, 5: the
    // hull's convex collision part, on the root, from bow to stern.
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0, 0, 0}, {3.1f, 3.5f, 34});
                           s.Cylinder({0, -3.5f, 34}, 3.0f, 7.0f, 10);
                       },
                       kChecker, Colours(0.3f, 0.33f, 0.36f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0, 5, 6}, {1.4f, 1.8f, 4});
                       },
                       kChecker, Colours(0.32f, 0.35f, 0.38f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Cylinder({0, 0, 0}, 0.15f, 6.0f, 6);
                       },
                       kChecker, Colours(0.2f, 0.2f, 0.2f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0, 0, 0}, {1.0f, 1.0f, 0.1f});
                       },
                       kChecker, Colours(0.7f, 0.6f, 0.2f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0, 0, 0}, {0.1f, 1.0f, 0.8f});
                       },
                       kChecker, Colours(0.3f, 0.3f, 0.3f)));
    w.ConvexObject(BoxCorners(hullPart));
    PointList(w, "deckline", 0, {{3.1f, 3.5f, -38}, {3.1f, 3.5f, 0}, {3.1f, 3.5f, 38}});
    PointList(w, "bottomline", 0, {{0, -3.5f, -38}, {0, -4, 0}, {0, -3.5f, 38}});
    PointList(w, "wave", 0, {{0, 3, 37}, {0, -3, 37}});
    PointList(w, "wave_stern", 0, {{0, 3, -37}, {0, -3, -37}});
    PointList(w, "shipcenter", 0, {{0, 0, 0}});
    // The stern tubes (platform 1) at the deck's after end, pointing astern; the bow tubes keep
    // the class's default mount.
    PointList(w, "slot", 1, {{0, 3.5f, -36}, {-1, 3.5f, -36}, {0, 3.5f, -37}});
    w.End();
    // The periscope rests inside the tower; it rises out of it at periscope depth.
    w.Hierarchy({{-1, "submarine", {}, {5}, 0, {}},
                 {0, "fizika_00", {}, {0, 1}, 0, {}},
                 {0, "periszkop", At(0, 1, 6), {2}, 0, {}},
                 {0, "csavar_1", At(0, -2, -37), {3}, 0, {}},
                 {0, "rudder", At(0, -2, -38), {4}, 0, {}}});
    w.BoundingBox({-3.1f, -4, -38}, {3.1f, 7, 38});
    return Finish(sink, w);
}

std::vector<uint8_t> BuildLandingShip() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex part carries its leading value.
    cModelWriter w(sink.Get(), 12);
    const std::pair<cVector3, cVector3> hull{{0, 0, 0}, {6, 3, 36}};
    w.Begin("Resource");
    // 0: the flat-bottomed hull with its well deck, 1: the bridge aft, 2: the bow ramp (hinged at
    // its lower edge, standing up while shut), 3: a propeller, 4: the rudder, 5: the hull's convex
    // collision part, on the root, which touches the beach when the ship runs aground.
    w.Mesh("Mesh", ShapeMesh([&](sShapeBuilder& s) { s.Box(hull.first, hull.second); }, kChecker,
                             Colours(0.4f, 0.42f, 0.38f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({0, 6, -28}, {4, 3, 4}); }, kChecker,
                             Colours(0.45f, 0.47f, 0.43f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({0, 2.5f, 0.2f}, {5, 2.5f, 0.2f}); }, kChecker,
                             Colours(0.35f, 0.37f, 0.33f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({0, 0, 0}, {0.8f, 0.8f, 0.1f}); }, kChecker,
                             Colours(0.7f, 0.6f, 0.2f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({0, 0, 0}, {0.1f, 1.0f, 0.8f}); }, kChecker,
                             Colours(0.3f, 0.3f, 0.3f)));
    w.ConvexObject(BoxCorners(hull));
    PointList(w, "deckline", 0, {{6, 3, -36}, {6, 3, 0}, {6, 3, 36}});
    PointList(w, "bottomline", 0, {{0, -3, -36}, {0, -3, 0}, {0, -2, 36}});
    PointList(w, "wave", 0, {{0, 2, 36}, {0, -2, 36}});
    PointList(w, "wave_stern", 0, {{0, 2, -36}, {0, -2, -36}});
    PointList(w, "shipcenter", 0, {{0, 0, 0}});
    // Where the troops stand in the well deck (kind 1) and where they leave over the ramp (kind 2).
    PointList(w, "soldierbox", 1, {{0, 3, 10}});
    PointList(w, "soldierbox", 2, {{0, 3, 34}});
    // The troops' walk along the well deck towards the ramp.
    PointList(w, "path", 1, {{0, 3, -10}, {0, 3, 10}, {0, 3, 30}});
    w.End();
    // The hull stands as section 0's intact part ("ep_"): a plain "fizika_00" node is a loose
    // part the section throws, hidden until then.
    w.Hierarchy({{-1, "landingship", {}, {5}, 0, {}},
                 {0, "ep_fizika_00", {}, {0, 1}, 0, {}},
                 {0, "rampa1", At(0, -1, 36), {2}, 0, {}},
                 {0, "csavar_1", At(0, -2.5f, -36), {3}, 0, {}},
                 {0, "rudder", At(0, -2.5f, -37), {4}, 0, {}}});
    w.BoundingBox({-6, -3, -37}, {6, 9, 37});
    return Finish(sink, w);
}

std::vector<uint8_t> BuildCarrier() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex part carries its leading value.
    cModelWriter w(sink.Get(), 12);
    const std::pair<cVector3, cVector3> hull{{0, 0, 0}, {12, 6, 100}};
    w.Begin("Resource");
    // 0: the hull with its hangar deck, 1: the flight deck with a gap over the elevator, 2: the
    // island, 3: the elevator platform, 4: a propeller, 5: the rudder, 6: the hull's convex
    // collision part, on the root.
    w.Mesh("Mesh", ShapeMesh([&](sShapeBuilder& s) { s.Box(hull.first, hull.second); }, kChecker,
                             Colours(0.35f, 0.37f, 0.4f)));
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Box({0, 11.5f, -22.5f}, {15, 0.5f, 82.5f});
                           s.Box({0, 11.5f, 84}, {15, 0.5f, 18});
                           s.Box({-10.5f, 11.5f, 66}, {4.5f, 0.5f, 6});
                           s.Box({10.5f, 11.5f, 66}, {4.5f, 0.5f, 6});
                       },
                       kChecker, Colours(0.45f, 0.4f, 0.3f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({13, 18, 10}, {2, 6, 12}); }, kChecker,
                             Colours(0.38f, 0.4f, 0.43f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({0, -0.2f, 0}, {6, 0.2f, 6}); }, kChecker,
                             Colours(0.5f, 0.45f, 0.35f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({0, 0, 0}, {1.5f, 1.5f, 0.1f}); }, kChecker,
                             Colours(0.7f, 0.6f, 0.2f)));
    w.Mesh("Mesh", ShapeMesh([](sShapeBuilder& s) { s.Box({0, 0, 0}, {0.1f, 2, 1.5f}); }, kChecker,
                             Colours(0.3f, 0.3f, 0.3f)));
    w.ConvexObject(BoxCorners(hull));
    PointList(w, "deckline", 0, {{12, 6, -100}, {12, 6, 0}, {12, 6.5f, 100}});
    PointList(w, "bottomline", 0, {{0, -6, -100}, {0, -6, 80}, {0, -4, 100}});
    PointList(w, "wave", 0, {{0, 5, 99}, {0, -5, 99}});
    PointList(w, "wave_stern", 0, {{0, 5, -99}, {0, -5, -99}});
    PointList(w, "shipcenter", 0, {{0, 0, 0}});
    // The runway runs the length of the flight deck; planes leave the elevator forward, where the
    // landing roll ends.
    PointList(w, "runwaycenter", 0, {{0, 12, 0}});
    PointList(w, "liftexitpoint", 0, {{0, 12, 66}});
    w.End();
    w.Hierarchy({{-1, "carrier", {}, {6}, 0, {}},
                 {0, "fizika_00", {}, {0, 1, 2}, 0, {}},
                 {0, "elevator_2", At(0, 12, 66), {3}, 0, {}},
                 {0, "csavar_1", At(2, -4, -97), {4}, 0, {}},
                 {0, "rudder", At(0, -4, -99), {5}, 0, {}}});
    w.BoundingBox({-15, -6, -105}, {15, 24, 105});
    return Finish(sink, w);
}

std::vector<uint8_t> BuildWaterMine() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 7: the hit geometry is read only from files of version 4 and later.
    cModelWriter w(sink.Get(), 7);
    w.Begin("Resource");
    // A ball with four horns on top, and the box shells and torpedoes strike.
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Sphere({0, 0, 0}, 0.6f, 6, 10);
                           for (const cVector3& at : {cVector3{0.3f, 0.55f, 0}, cVector3{-0.3f, 0.55f, 0},
                                                      cVector3{0, 0.55f, 0.3f}, cVector3{0, 0.55f, -0.3f}})
                               s.Box(at, {0.05f, 0.12f, 0.05f});
                       },
                       kChecker, Colours(0.2f, 0.2f, 0.22f)));
    w.GeomMesh({{"body", 0, {{{0, 0, 0}, {0.6f, 0.6f, 0.6f}}}}});
    w.End();
    w.Hierarchy({{-1, "watermine", {}, {}, 0, {}}, {0, "body", {}, {0, 1}, 0, {}}});
    w.BoundingBox({-0.6f, -0.6f, -0.6f}, {0.6f, 0.67f, 0.6f});
    return Finish(sink, w);
}

std::vector<uint8_t> BuildCoastFort() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex parts carry their leading value.
    cModelWriter w(sink.Get(), 12);
    // The bunker sits a metre into the ground; the command post stands on its landward half.
    const std::pair<cVector3, cVector3> bunker{{0, 1.5f, 0}, {10, 2.5f, 10}};
    const std::pair<cVector3, cVector3> post{{0, 5, -4}, {3, 1, 3}};
    w.Begin("Resource");
    w.Mesh("Mesh", ShapeMesh(
                       [&](sShapeBuilder& s) {
                           s.Box(bunker.first, bunker.second);
                           s.Box(post.first, post.second);
                           // The two gun pits on the seaward half of the roof.
                           s.Cylinder({-5, 4, 4}, 2, 0.3f, 10);
                           s.Cylinder({5, 4, 4}, 2, 0.3f, 10);
                       },
                       kChecker, Colours(0.55f, 0.52f, 0.45f)));
    w.ConvexObject(BoxCorners(bunker));
    w.ConvexObject(BoxCorners(post));
    // What shells strike: the bunker and the command post above the ground.
    w.GeomMesh({{"body", 0, {{{0, 2, 0}, {10, 2, 10}}, post}}});
    // Each gun's mount faces the sea (+z), with its up along +y.
    PointList(w, "slot", 0, {{-5, 4.3f, 4}, {-4, 4.3f, 4}, {-5, 4.3f, 5}});
    PointList(w, "slot", 1, {{5, 4.3f, 4}, {6, 4.3f, 4}, {5, 4.3f, 5}});
    // The first is where the fire burns and the death explosion shows; all three take secondary
    // explosions.
    PointList(w, "fakeexplosion", 1, {{0, 6.5f, -4}});
    PointList(w, "fakeexplosion", 2, {{-7, 4.5f, -7}});
    PointList(w, "fakeexplosion", 3, {{7, 4.5f, -7}});
    w.End();
    w.Hierarchy({{-1, "coastfort", {}, {}, 0, {}}, {0, "bunker", {}, {0, 1, 2, 3}, 0, {}}});
    w.BoundingBox({-10, -1, -10}, {10, 6, 10});
    return Finish(sink, w);
}

// A prop of the island that shots break: the standing model "damage1" with the hit zone "body",
// the ruin "damage2" it shows once destroyed, its convex collision parts and its "explosion" point.
static std::vector<uint8_t> BuildProp(const char* name, const std::function<void(sShapeBuilder&)>& standing,
                                      const std::function<void(sShapeBuilder&)>& ruin, std::array<float, 17> colours,
                                      const std::vector<std::pair<cVector3, cVector3>>& parts,
                                      const cVector3& explosion, const cVector3& low, const cVector3& high) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 12);
    w.Begin("Resource");
    // 0: the standing model, 1: the ruin, 2: the hit zone, 3...: the convex parts.
    w.Mesh("Mesh", ShapeMesh(standing, kChecker, colours));
    w.Mesh("Mesh", ShapeMesh(ruin, kChecker, Colours(0.16f, 0.14f, 0.12f)));
    w.GeomMesh({{"body", 0, parts}});
    std::vector<int32_t> convex;
    for (const auto& part : parts) {
        convex.push_back(3 + static_cast<int32_t>(convex.size()));
        w.ConvexObject(BoxCorners(part));
    }
    PointList(w, "explosion", 0, {explosion});
    w.End();
    w.Hierarchy({{-1, name, {}, {}, 0, {}},
                 {0, "damage1", {}, {0, 2}, 0, {}},
                 {0, "damage2", {}, {1}, 0, {}},
                 {0, "fizika", {}, convex, 0, {}}});
    w.BoundingBox(low, high);
    return Finish(sink, w);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildPropModels() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A fuel tank 10 m across and 8 m high on a ladder's side; its ruin is the torn-open base ring.
    files.push_back({"structures/props/fueltank.mmod",
                     BuildProp(
                         "fueltank",
                         [](sShapeBuilder& s) {
                             s.Cylinder({0, 0, 0}, 5, 8, 16);
                             s.Box({5.2f, 4, 0}, {0.2f, 4, 0.4f});
                         },
                         [](sShapeBuilder& s) {
                             s.Cylinder({0, 0, 0}, 5, 1.5f, 16);
                         },
                         Colours(0.62f, 0.6f, 0.55f), {{{0, 4, 0}, {5, 4, 5}}}, {0, 8, 0}, {-5, 0, -5}, {5.4f, 8, 5})});
    // A shed of 6 x 5 m under a flat roof; its ruin is a heap of boards.
    files.push_back(
        {"structures/props/hut.mmod", BuildProp(
                                          "hut",
                                          [](sShapeBuilder& s) {
                                              s.Box({0, 1.5f, 0}, {3, 1.5f, 2.5f});
                                              s.Box({0, 3.25f, 0}, {3.4f, 0.25f, 2.9f});
                                          },
                                          [](sShapeBuilder& s) {
                                              s.Box({-1, 0.3f, 0.5f}, {1.8f, 0.3f, 1.4f});
                                              s.Box({1.2f, 0.5f, -0.6f}, {1.2f, 0.5f, 1.5f});
                                          },
                                          Colours(0.5f, 0.38f, 0.25f), {{{0, 1.75f, 0}, {3.4f, 1.75f, 2.9f}}},
                                          {0, 2, 0}, {-3.4f, 0, -2.9f}, {3.4f, 3.5f, 2.9f})});
    return files;
}

// A land vehicle of the island road, facing +z: its body boxes as one mesh with the hit zone "body"
// over them, and its exhausts as the chimney points "kemeny" 1, 2, ...
static std::vector<uint8_t> BuildLandVehicle(const char* name, const std::function<void(sShapeBuilder&)>& shape,
                                             std::array<float, 17> colours, const std::pair<cVector3, cVector3>& hull,
                                             const std::vector<cVector3>& exhausts) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 7: the hit geometry is read only from files of version 4 and later.
    cModelWriter w(sink.Get(), 7);
    w.Begin("Resource");
    w.Mesh("Mesh", ShapeMesh(shape, kChecker, colours));
    w.GeomMesh({{"body", 0, {hull}}});
    for (size_t i = 0; i < exhausts.size(); ++i)
        PointList(w, "kemeny", static_cast<int32_t>(i + 1), {exhausts[i]});
    w.End();
    w.Hierarchy({{-1, name, {}, {}, 0, {}}, {0, "body", {}, {0, 1}, 0, {}}});
    w.BoundingBox(hull.first - hull.second, hull.first + hull.second);
    return Finish(sink, w);
}

// Four wheels of a vehicle, at the given distances ahead and behind, on both sides.
static void Wheels(sShapeBuilder& s, float side, float radius, std::initializer_list<float> axles) {
    for (const float z : axles)
        for (const float x : {-side, side})
            s.Box({x, radius, z}, {0.15f, radius, radius});
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildLandVehicleModels() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A lorry: cab ahead, canvas-covered load bed behind, an exhaust stack behind the cab.
    files.push_back(
        {"units/truck/truck.mmod",
         BuildLandVehicle("truck",
                          [](sShapeBuilder& s) {
                              s.Box({0, 0.8f, 0}, {1.1f, 0.2f, 3.4f});
                              s.Box({0, 1.7f, 2.4f}, {1.2f, 0.8f, 0.9f});
                              s.Box({0, 1.9f, -1}, {1.25f, 1.1f, 2.4f});
                              s.Box({0.9f, 2.6f, 1.4f}, {0.08f, 0.4f, 0.08f});
                              Wheels(s, 1.1f, 0.45f, {2.5f, -1.5f, -2.6f});
                          },
                          Colours(0.35f, 0.4f, 0.28f), {{0, 1.5f, 0}, {1.25f, 1.5f, 3.5f}}, {{0.9f, 3.0f, 1.4f}})});
    // An armoured car: a low hull with a turret and its gun, two exhausts at the back.
    files.push_back({"units/armouredcar/armouredcar.mmod",
                     BuildLandVehicle("armouredcar",
                                      [](sShapeBuilder& s) {
                                          s.Box({0, 1.1f, 0}, {1.2f, 0.6f, 2.8f});
                                          s.Cylinder({0, 1.7f, -0.3f}, 0.8f, 0.6f, 10);
                                          s.Box({0, 2.0f, 1.3f}, {0.08f, 0.08f, 1.0f});
                                          Wheels(s, 1.1f, 0.5f, {1.8f, -1.8f});
                                      },
                                      Colours(0.3f, 0.33f, 0.3f), {{0, 1.25f, 0}, {1.25f, 1.25f, 3.0f}},
                                      {{0.8f, 1.8f, -2.8f}, {-0.8f, 1.8f, -2.8f}})});
    return files;
}

std::vector<uint8_t> BuildDemoTree() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    // A trunk and a round crown in one mesh of one subset: one instanced draw per node.
    w.Mesh("Mesh", ShapeMesh(
                       [](sShapeBuilder& s) {
                           s.Cylinder({0, 0, 0}, 0.6f, 5.0f, 6);
                           s.Sphere({0, 7.0f, 0}, 3.0f, 5, 8);
                       },
                       kGradient, Colours(0.3f, 0.6f, 0.25f)));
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
    files.push_back({"units/submarine/submarine.mmod", BuildSubmarine()});
    files.push_back({"units/carrier/carrier.mmod", BuildCarrier()});
    files.push_back({"units/landingship/landingship.mmod", BuildLandingShip()});
    files.push_back({"units/watermine/watermine.mmod", BuildWaterMine()});
    files.push_back({"units/fort/coastfort.mmod", BuildCoastFort()});
    for (auto& prop : BuildPropModels())
        files.push_back(std::move(prop));
    for (auto& vehicle : BuildLandVehicleModels())
        files.push_back(std::move(vehicle));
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
