// The island's buildings that belong to its command structure: the headquarters (a command
// building) and the airfield's hangars. Each stands as "damage1" with the hit zone "body" and falls
// to its ruin "damage2", as the land fort's variants expect; its foundation reaches well below its
// floor so that it stands on a slope or a quay without showing daylight underneath.
#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"
#include "tools/model/ShapeKit.h"

#include <cmath>
#include <functional>

using namespace demopaint;

namespace {

const std::array<float, 17> kWindow = Lit(0.08f, 0.1f, 0.13f, 0.7f);
const std::array<float, 17> kDoor = Lit(0.18f, 0.14f, 0.1f, 0.05f);
const std::array<float, 17> kRubble = Lit(0.32f, 0.29f, 0.26f, 0.05f);
const std::array<float, 17> kScorched = Lit(0.16f, 0.14f, 0.13f, 0.05f);
const std::array<float, 17> kFlagRed = Lit(0.7f, 0.12f, 0.1f, 0.05f);

// A row of windows along x on the wall facing +z or -z (side), each w wide and h high, centred on
// y, from x0 to x1 every `step`.
void WindowRow(sShapeBuilder& s, float x0, float x1, float step, float y, float z, float w, float h) {
    for (float x = x0; x <= x1 + 0.01f; x += step)
        shapekit::Box(s, {x, y, z}, {w / 2.0f, h / 2.0f, 0.06f}, 1.0f);
}

// The same along z on the walls facing +x or -x.
void WindowColumn(sShapeBuilder& s, float z0, float z1, float step, float y, float x, float w, float h) {
    for (float z = z0; z <= z1 + 0.01f; z += step)
        shapekit::Box(s, {x, y, z}, {0.06f, h / 2.0f, w / 2.0f}, 1.0f);
}


// The headquarters: a two-storey brick block of 24 x 16 m on a concrete plinth, its flat roof
// behind a parapet, a three-storey tower at its west end with the flag and a radio mast, a
// porch over the door on the +z front, sandbags either side of it.
void Headquarters(shapekit::cPartMesh& m) {
    sShapeBuilder& plinth = m.Part(kConcrete, Shade(0.85f));
    // The plinth reaches 20 m down: the building may stand on a slope or a quay.
    shapekit::Box(plinth, {0, -9.5f, 0}, {13.0f, 10.5f, 9.0f}, 6.0f);
    sShapeBuilder& brick = m.Part(kBrick, Shade(1.0f));
    shapekit::Box(brick, {0, 4.0f, 0}, {12.0f, 3.0f, 8.0f}, 3.0f);
    // The tower.
    shapekit::Box(brick, {-8.0f, 9.5f, 0}, {4.0f, 2.5f, 4.0f}, 3.0f);
    sShapeBuilder& trim = m.Part(kConcrete, Shade(0.95f));
    // String course between the storeys, the roof's slab and parapet, the tower's cornice.
    shapekit::Box(trim, {0, 4.0f, 0}, {12.15f, 0.15f, 8.15f}, 4.0f);
    shapekit::Box(trim, {0, 7.1f, 0}, {12.3f, 0.15f, 8.3f}, 4.0f);
    for (const float z : {-8.1f, 8.1f})
        shapekit::Box(trim, {0, 7.6f, z}, {12.3f, 0.35f, 0.2f}, 4.0f);
    for (const float x : {-12.1f, 12.1f})
        shapekit::Box(trim, {x, 7.6f, 0}, {0.2f, 0.35f, 7.9f}, 4.0f);
    shapekit::Box(trim, {-8.0f, 12.15f, 0}, {4.3f, 0.15f, 4.3f}, 4.0f);
    // The porch on two pillars over the door.
    shapekit::Box(trim, {2.0f, 3.3f, 9.3f}, {2.6f, 0.15f, 1.5f}, 4.0f);
    for (const float x : {-0.3f, 4.3f})
        shapekit::Box(trim, {x, 1.6f, 10.5f}, {0.2f, 1.6f, 0.2f}, 2.0f);
    shapekit::Box(m.Part(kPlain, kDoor), {2.0f, 1.4f, 8.05f}, {1.0f, 1.4f, 0.08f}, 1.0f);
    sShapeBuilder& glass = m.Part(kPlain, kWindow);
    for (const float y : {2.3f, 5.6f}) {
        WindowRow(glass, -10.0f, 10.0f, 2.5f, y, 8.02f, 1.2f, 1.5f);
        WindowRow(glass, -10.0f, 10.0f, 2.5f, y, -8.02f, 1.2f, 1.5f);
        WindowColumn(glass, -6.0f, 6.0f, 3.0f, y, 12.02f, 1.2f, 1.5f);
        WindowColumn(glass, -6.0f, 6.0f, 3.0f, y, -12.02f, 1.2f, 1.5f);
    }
    WindowRow(glass, -9.5f, -6.5f, 3.0f, 10.0f, 4.02f, 1.0f, 1.2f);
    WindowColumn(glass, -1.5f, 1.5f, 3.0f, 10.0f, -12.02f, 1.0f, 1.2f);
    // The flagpole on the tower and the radio mast on the roof, its yard and the flag.
    sShapeBuilder& steel = m.Part(kSteelOwn, Shade(0.75f));
    shapekit::Tube(steel, {-8.0f, 12.3f, 0}, {-8.0f, 19.0f, 0}, 0.08f, 0.05f, 6, false);
    shapekit::Tube(steel, {7.0f, 7.25f, -4.0f}, {7.0f, 20.0f, -4.0f}, 0.12f, 0.05f, 6, false);
    shapekit::Tube(steel, {5.5f, 17.0f, -4.0f}, {8.5f, 17.0f, -4.0f}, 0.05f, 0.05f, 4, false);
    shapekit::Box(m.Part(kPlain, kFlagRed), {-8.0f, 18.2f, 1.05f}, {0.03f, 0.6f, 1.0f}, 1.0f);
    // Sandbag walls either side of the porch.
    sShapeBuilder& bags = m.Part(kPlain, Lit(0.55f, 0.5f, 0.38f, 0.05f));
    for (const float x : {-3.5f, 7.5f})
        shapekit::Taper(bags, x, 11.5f, 0.0f, 1.2f, 2.0f, 0.5f, 1.8f, 0.35f, 0, 0, 1.0f);
}

// The headquarters' ruin: the plinth, the stumps of the walls, the broken tower and a heap of
// rubble where the roof came down.
void HeadquartersRuin(shapekit::cPartMesh& m) {
    shapekit::Box(m.Part(kConcrete, Shade(0.6f)), {0, -9.5f, 0}, {13.0f, 10.5f, 9.0f}, 6.0f);
    sShapeBuilder& brick = m.Part(kBrick, Lit(0.5f, 0.44f, 0.4f));
    shapekit::Box(brick, {0, 1.5f, -7.7f}, {11.5f, 1.5f, 0.3f}, 3.0f);
    shapekit::Taper(brick, -11.7f, 0, 1.0f, 4.5f, 0.3f, 7.5f, 0.3f, 5.0f, 0, -1.5f, 3.0f);
    shapekit::Taper(brick, 6.0f, 7.7f, 1.0f, 3.0f, 5.5f, 0.3f, 3.0f, 0.3f, 1.0f, 0, 3.0f);
    shapekit::Taper(brick, -8.0f, 0, 1.0f, 8.5f, 4.0f, 4.0f, 3.2f, 2.5f, -0.6f, -0.8f, 3.0f);
    sShapeBuilder& rubble = m.Part(kConcrete, kRubble);
    shapekit::Taper(rubble, 2.0f, 0.5f, 1.0f, 3.2f, 9.0f, 6.5f, 4.0f, 2.5f, 0.5f, 0.3f, 3.0f);
    shapekit::Taper(m.Part(kPlain, kScorched), -3.0f, -2.0f, 1.0f, 2.2f, 4.0f, 3.0f, 1.5f, 1.0f, 0.4f, 0, 1.0f);
}

// A hangar of 30 x 40 m: a barrel roof of corrugated iron on brick end walls, the door on the +z
// end (where a plane taxies in), a concrete apron before it and a floor slab on a deep footing.
void Hangar(shapekit::cPartMesh& m) {
    constexpr float kHalfWidth = 15.0f, kHalfLength = 20.0f, kWall = 3.0f, kRise = 9.0f;
    shapekit::Box(m.Part(kConcrete, Shade(0.8f)), {0, -9.8f, 0}, {kHalfWidth + 0.5f, 10.0f, kHalfLength + 0.5f}, 6.0f);
    shapekit::Box(m.Part(kConcrete, Shade(0.9f)), {0, -0.15f, kHalfLength + 10.0f}, {kHalfWidth, 0.3f, 10.0f}, 6.0f);
    // The side walls below the arch's springing.
    sShapeBuilder& brick = m.Part(kBrick, Shade(1.0f));
    for (const float x : {-kHalfWidth, kHalfWidth})
        shapekit::Box(brick, {x, kWall / 2.0f, 0}, {0.3f, kWall / 2.0f, kHalfLength}, 3.0f);
    // The barrel roof: an elliptic arch over the walls in segments.
    sShapeBuilder& iron = m.Part(kCorrugated, Shade(0.85f));
    constexpr int32_t kSegments = 14;
    const auto archPoint = [&](float angle, float grow) {
        return cVector3{(kHalfWidth + grow) * std::cos(angle), kWall + (kRise + grow) * std::sin(angle), 0};
    };
    for (int32_t i = 0; i < kSegments; ++i) {
        const float a0 = 3.14159265f * static_cast<float>(i) / kSegments;
        const float a1 = 3.14159265f * static_cast<float>(i + 1) / kSegments;
        const cVector3 p[4] = {archPoint(a0, 0.0f), archPoint(a1, 0.0f), archPoint(a0, 0.25f), archPoint(a1, 0.25f)};
        std::array<cVector3, 8> corners;
        for (int32_t c = 0; c < 8; ++c) {
            const cVector3& q = p[(c & 1) + ((c & 2) ? 2 : 0)];
            corners[static_cast<size_t>(c)] = {q.x, q.y, (c & 4) ? kHalfLength + 0.4f : -kHalfLength - 0.4f};
        }
        shapekit::Block(iron, corners, 4.0f);
    }
    // The end walls under the arch, each a fan from the middle of its foot (the wall's outline,
    // walls and arch, is convex): the back one closed, the front one the gable over the door.
    std::vector<cVector3> back = {{0, 0, -kHalfLength}, {kHalfWidth, 0, -kHalfLength}};
    for (int32_t i = 0; i <= kSegments; ++i) {
        cVector3 q = archPoint(3.14159265f * static_cast<float>(i) / kSegments, 0.0f);
        q.z = -kHalfLength;
        back.push_back(q);
    }
    back.push_back({-kHalfWidth, 0, -kHalfLength});
    shapekit::Fan(brick, back, {0, 0, -1}, 3.0f);
    constexpr float kDoorHalf = 11.0f, kDoorTop = 8.0f;
    // Where the arch passes the door's top: 3 + 9 sin a = 8.
    const float crossing = std::asin((kDoorTop - kWall) / kRise);
    std::vector<cVector3> gable = {{0, kDoorTop, kHalfLength}, {kHalfWidth * std::cos(crossing), kDoorTop, kHalfLength}};
    for (int32_t i = 0; i <= kSegments; ++i) {
        const float angle = 3.14159265f * static_cast<float>(i) / kSegments;
        if (angle <= crossing || angle >= 3.14159265f - crossing) continue;
        cVector3 q = archPoint(angle, 0.0f);
        q.z = kHalfLength;
        gable.push_back(q);
    }
    gable.push_back({-kHalfWidth * std::cos(crossing), kDoorTop, kHalfLength});
    shapekit::Fan(brick, gable, {0, 0, 1}, 3.0f);
    for (const float x : {-1.0f, 1.0f})
        shapekit::Box(brick, {x * (kHalfWidth + kDoorHalf) / 2.0f, kDoorTop / 2.0f, kHalfLength},
                      {(kHalfWidth - kDoorHalf) / 2.0f, kDoorTop / 2.0f, 0.3f}, 3.0f);
    shapekit::Box(brick, {0, kDoorTop + 0.25f, kHalfLength}, {kDoorHalf, 0.25f, 0.3f}, 3.0f);
    // The dark inside seen through the door, the door leaves pushed aside.
    shapekit::Box(m.Part(kPlain, Lit(0.05f, 0.05f, 0.06f, 0.0f)), {0, kDoorTop / 2.0f, -kHalfLength + 0.5f},
                  {kHalfWidth - 0.5f, kDoorTop / 2.0f, 0.1f}, 1.0f);
    sShapeBuilder& leaves = m.Part(kCorrugated, Lit(0.45f, 0.5f, 0.42f));
    for (const float x : {-1.0f, 1.0f})
        shapekit::Box(leaves, {x * (kDoorHalf - 2.0f), kDoorTop / 2.0f, kHalfLength + 0.6f},
                      {2.0f, kDoorTop / 2.0f - 0.1f, 0.1f}, 4.0f);
    // The windows along the side walls and the stripe painted on the apron.
    WindowColumn(m.Part(kPlain, kWindow), -16.0f, 16.0f, 4.0f, 2.0f, kHalfWidth + 0.32f, 1.6f, 0.8f);
    WindowColumn(m.Part(kPlain, kWindow), -16.0f, 16.0f, 4.0f, 2.0f, -kHalfWidth - 0.32f, 1.6f, 0.8f);
    shapekit::Box(m.Part(kPlain, Lit(0.9f, 0.85f, 0.3f, 0.0f)), {0, 0.16f, kHalfLength + 10.0f}, {0.3f, 0.02f, 9.5f},
                  1.0f);
}

// The hangar's ruin: its slab, the end walls' stumps and the roof fallen in, in pieces.
void HangarRuin(shapekit::cPartMesh& m) {
    shapekit::Box(m.Part(kConcrete, Shade(0.6f)), {0, -9.8f, 0}, {15.5f, 10.0f, 20.5f}, 6.0f);
    sShapeBuilder& brick = m.Part(kBrick, Lit(0.5f, 0.44f, 0.4f));
    shapekit::Taper(brick, 0, -19.7f, 0.2f, 5.0f, 14.0f, 0.3f, 6.0f, 0.3f, -2.0f, 0, 3.0f);
    for (const float x : {-15.0f, 15.0f})
        shapekit::Box(brick, {x, 1.0f, -4.0f}, {0.3f, 1.0f, 14.0f}, 3.0f);
    sShapeBuilder& iron = m.Part(kCorrugated, kScorched);
    shapekit::Taper(iron, -6.0f, 2.0f, 0.2f, 3.5f, 7.0f, 12.0f, 2.0f, 9.0f, 1.5f, 0, 4.0f);
    shapekit::Taper(iron, 7.0f, -6.0f, 0.2f, 2.5f, 6.0f, 9.0f, 3.0f, 6.0f, -1.0f, 1.0f, 4.0f);
    shapekit::Taper(m.Part(kConcrete, kRubble), 2.0f, 12.0f, 0.2f, 1.5f, 8.0f, 5.0f, 4.0f, 2.0f, 0, 0, 3.0f);
}

} // namespace

std::vector<uint8_t> BuildBreakableModel(const char* name, const std::function<void(shapekit::cPartMesh&)>& standing,
                                         const std::function<void(shapekit::cPartMesh&)>& ruin,
                                         const std::vector<std::pair<cVector3, cVector3>>& hitParts,
                                         const std::vector<std::pair<cVector3, cVector3>>& convexParts,
                                         const cVector3& explosion, const cVector3& low, const cVector3& high) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 12);
    w.Begin("Resource");
    shapekit::cPartMesh whole, broken;
    standing(whole);
    ruin(broken);
    w.Mesh("Mesh", whole.Mesh(kLitShader));
    w.Mesh("Mesh", broken.Mesh(kLitShader));
    w.GeomMesh({{"body", 0, hitParts}});
    std::vector<int32_t> convex;
    for (const auto& part : convexParts) {
        convex.push_back(3 + static_cast<int32_t>(convex.size()));
        w.ConvexObject(Corners(part));
    }
    PointList(w, "explosion", 0, {explosion});
    w.End();
    w.Hierarchy({{-1, name, {}, {}, 0, {}},
                 {0, "damage1", {}, {0, 2}, 0, {}},
                 {0, "damage2", {}, {1}, 0, {}},
                 {0, "fizika", {}, convex, 0, {}}});
    w.BoundingBox(low, high);
    w.Finish();
    return sink->bytes;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildIslandBuildingModels() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // Shells strike the block and the tower; both stop ships and shells in the physics scene.
    const std::pair<cVector3, cVector3> block{{0, 3.6f, 0}, {12.3f, 3.6f, 8.3f}};
    const std::pair<cVector3, cVector3> tower{{-8.0f, 9.6f, 0}, {4.0f, 2.6f, 4.0f}};
    files.push_back({"units/commandbuilding/headquarters.mmod",
                     BuildBreakableModel("headquarters", Headquarters, HeadquartersRuin, {block, tower}, {block, tower},
                                         {0, 8.0f, 0}, {-13.0f, -20.0f, -9.0f}, {13.0f, 20.0f, 12.0f})});
    // A taxiing plane rolls into the hangar: it has no collision part, only its hit zone.
    files.push_back({"units/hangar/hangar.mmod",
                     BuildBreakableModel("hangar", Hangar, HangarRuin, {{{0, 6.0f, 0}, {15.3f, 6.0f, 20.4f}}}, {},
                                         {0, 6.0f, 0}, {-15.5f, -19.8f, -20.5f}, {15.5f, 12.3f, 40.0f})});
    return files;
}
