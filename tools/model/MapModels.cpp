#include "tools/model/MapModels.h"

#include "tools/model/DemoModels.h"
#include "tools/texture/TextureWriter.h"

#include <array>
#include <functional>

namespace {

const char* const kMapShader = "shaderfx/gui/mapmodel.mshd";
const char* const kBowWaveShader = "shaderfx/gui/map_bowwave_alphablend.mshd";
const char* const kUnits = "models/gui/map/units/";
const char* const kIcons = "models/gui/map/icons/";

std::array<float, 17> White() {
    return {1, 1, 1, 1, 0.3f, 0.3f, 0.3f, 1, 0, 0, 0, 1, 0, 0, 0, 0, 10.0f};
}

sModelSubset MapSubset(uint32_t firstIndex, uint32_t lastIndex, uint32_t vertices, const char* shader,
                       const std::string& texture) {
    sModelSubset subset;
    subset.firstIndex = firstIndex;
    subset.primitiveCount = (lastIndex - firstIndex) / 3;
    subset.vertexCount = vertices;
    subset.shader = shader;
    subset.textures.push_back({texture, 0});
    subset.lighting.push_back(White());
    return subset;
}

// A flat triangle (a, b, c) facing up.
void Triangle(sShapeBuilder& s, const cVector3& a, const cVector3& b, const cVector3& c) {
    const uint16_t base = static_cast<uint16_t>(s.VertexCount());
    s.Vertex(a, {0, 1, 0}, 0.5f, 0.0f);
    s.Vertex(b, {0, 1, 0}, 0.0f, 1.0f);
    s.Vertex(c, {0, 1, 0}, 1.0f, 1.0f);
    s.indices.insert(s.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

// One model file: the shape on the map shader with the side texture, and for a ship the bow wave.
std::vector<uint8_t> MapModel(const std::string& name, const std::function<void(sShapeBuilder&)>& build,
                              const std::string& sideTexture, bool bowWave, float length) {
    sShapeBuilder s;
    build(s);
    const uint32_t bodyIndices = static_cast<uint32_t>(s.indices.size());
    if (bowWave) {
        // A wedge opening backwards from just ahead of the bow, under the hull.
        const float bow = length * 0.5f;
        Triangle(s, {0, -1, bow + 40.0f}, {-0.3f * length, -1, bow - 0.4f * length},
                 {0.3f * length, -1, bow - 0.4f * length});
    }
    sModelMesh mesh;
    mesh.indices = s.indices;
    mesh.streams.push_back(s.Stream());
    mesh.subsets.push_back(MapSubset(0, bodyIndices, s.VertexCount(), kMapShader, sideTexture));
    if (bowWave)
        mesh.subsets.push_back(MapSubset(bodyIndices, static_cast<uint32_t>(s.indices.size()), s.VertexCount(),
                                         kBowWaveShader, std::string(kUnits) + "mapparticle_bowwave_00.dds"));
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    w.Mesh("Mesh", mesh);
    w.End();
    // One node carrying the mesh: the root is the shape the map colours.
    w.Hierarchy({{-1, name, {}, {0}, 0, {}}});
    w.BoundingBox({-length * 0.5f, -2, -length * 0.5f}, {length * 0.5f, 40, length * 0.5f + 40.0f});
    w.Finish();
    return sink->bytes;
}

// A hull: a box with a pointed bow, and a superstructure.
std::function<void(sShapeBuilder&)> Hull(float length, float beam, float tower) {
    return [=](sShapeBuilder& s) {
        s.Box({0, 10, -0.1f * length}, {beam * 0.5f, 10, length * 0.4f});
        Triangle(s, {0, 20.5f, length * 0.5f}, {-beam * 0.5f, 20.5f, length * 0.3f},
                 {beam * 0.5f, 20.5f, length * 0.3f});
        if (tower > 0.0f) s.Box({0, 25, 0}, {beam * 0.25f, 5, tower});
    };
}

// A plane: fuselage, wings and tail.
std::function<void(sShapeBuilder&)> Airframe(float span, float length) {
    return [=](sShapeBuilder& s) {
        s.Box({0, 10, 0}, {length * 0.06f, 4, length * 0.5f});
        s.Box({0, 10, length * 0.1f}, {span * 0.5f, 2, length * 0.08f});
        s.Box({0, 10, -length * 0.4f}, {span * 0.2f, 2, length * 0.05f});
    };
}

// A building: a square block with a roof mark.
std::function<void(sShapeBuilder&)> Block(float size) {
    return [=](sShapeBuilder& s) {
        s.Box({0, 10, 0}, {size * 0.5f, 10, size * 0.5f});
        Triangle(s, {0, 20.5f, size * 0.4f}, {-size * 0.3f, 20.5f, -size * 0.2f}, {size * 0.3f, 20.5f, -size * 0.2f});
    };
}

// An airfield: two crossing runways and a hangar beside them, so that on the map it reads as a
// base for planes and not as one more square building.
std::function<void(sShapeBuilder&)> Airstrip(float size) {
    return [=](sShapeBuilder& s) {
        s.Box({0, 4, 0}, {size * 0.08f, 4, size * 0.5f});
        s.Box({0, 4, size * 0.1f}, {size * 0.4f, 4, size * 0.07f});
        s.Box({size * 0.28f, 12, -size * 0.25f}, {size * 0.12f, 12, size * 0.1f});
    };
}

} // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildMapModels() {
    const std::string units = kUnits;
    const std::string icons = kIcons;
    const std::string ship = units + "shipmap_neutral.dds";
    const std::string plane = units + "planemap_neutral.dds";
    const std::string building = units + "buildingsmap_neutral.dds";
    const std::string bullet = units + "bulletmap_neutral.dds";
    struct sShape {
        const char* file;
        std::function<void(sShapeBuilder&)> build;
        const std::string* texture;
        bool bowWave;
        float length;
    };
    const sShape shapes[] = {
        {"destroyermap", Hull(300, 60, 30), &ship, true, 300},
        {"destroyermap_low", Hull(300, 60, 0), &ship, false, 300},
        {"submarinemap", Hull(280, 40, 20), &ship, true, 280},
        {"carriermap", Hull(400, 90, 0), &ship, true, 400},
        {"carriermap_low", Hull(400, 90, 0), &ship, false, 400},
        {"cruisermap", Hull(340, 65, 40), &ship, true, 340},
        {"biglandingmap", Hull(320, 80, 30), &ship, true, 320},
        {"landingmap", Hull(220, 60, 20), &ship, true, 220},
        {"battleshipmap", Hull(400, 80, 60), &ship, true, 400},
        {"ptboatmap", Hull(160, 40, 15), &ship, true, 160},
        {"bombermap", Airframe(260, 180), &plane, false, 260},
        {"fightermap", Airframe(200, 160), &plane, false, 200},
        {"fightermap_low", Airframe(200, 160), &plane, false, 200},
        {"divebombermap", Airframe(220, 170), &plane, false, 220},
        {"reconmap", Airframe(240, 150), &plane, false, 240},
        {"Ohkamap", Airframe(120, 140), &plane, false, 140},
        {"paramap", Airframe(280, 200), &plane, false, 280},
        {"torpedomap", Hull(150, 20, 0), &bullet, false, 150},
        {"waterminemap", Block(80), &bullet, false, 80},
        {"airfieldmap", Airstrip(400), &building, false, 400},
        {"shipyardmap", Block(400), &building, false, 400},
        {"coastalgunmap", Block(150), &building, false, 150},
        {"aagunmap", Block(120), &building, false, 120},
        {"fortressmap", Block(220), &building, false, 220},
        {"bunkermap", Block(130), &building, false, 130},
        {"radarmap", Block(160), &building, false, 160},
        {"commanbuildingmap", Block(300), &building, false, 300},
        {"commanbuildingmap2", Block(300), &building, false, 300},
        {"commanbuildingmap3", Block(300), &building, false, 300},
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const sShape& shape : shapes)
        files.push_back({units + shape.file + ".MMOD",
                         MapModel(shape.file, shape.build, *shape.texture, shape.bowWave, shape.length)});
    // The leader arrow: ten units long along +x from its origin and one wide; the map scales it to
    // a tenth of the gap between follower and leader and to its width.
    files.push_back({icons + "map_arrow_leader.MMOD",
                     MapModel(
                         "map_arrow_leader",
                         [](sShapeBuilder& s) {
                             s.Box({4.0f, 0, 0}, {4.0f, 0.1f, 0.15f});
                             Triangle(s, {10.0f, 0.2f, 0}, {8.0f, 0.2f, 0.5f}, {8.0f, 0.2f, -0.5f});
                         },
                         building, false, 10.0f)});
    // The objective markers: a star of two crossed bars, bigger for the primary one.
    for (const auto& [file, size] :
         {std::pair<const char*, float>{"map_obj_primary", 300.0f}, {"map_obj_secondary", 220.0f}})
        files.push_back({icons + file + ".MMOD", MapModel(
                                                     file,
                                                     [size = size](sShapeBuilder& s) {
                                                         s.Box({0, 10, 0}, {size * 0.5f, 5, size * 0.12f});
                                                         s.Box({0, 10, 0}, {size * 0.12f, 5, size * 0.5f});
                                                     },
                                                     building, false, size)});
    // Side textures: light, so that the material colour the map gives each side shows; a darker rim
    // line gives the shapes an edge.
    for (const char* kind : {"shipmap", "planemap", "buildingsmap", "bulletmap"})
        for (const char* side : {"us", "jap", "neutral"})
            files.push_back({units + kind + "_" + side + ".dds",
                             texturewriter::DdsBytes(texturewriter::MakePattern("white", 16, 16), false, false)});
    for (int32_t frame = 0; frame < 3; ++frame)
        files.push_back({units + "mapparticle_bowwave_0" + std::to_string(frame) + ".dds",
                         texturewriter::DdsBytes(texturewriter::MakePattern("foam", 32, 32), false, false)});
    return files;
}
