// The island's models: the coastal fort, the props that shots break (fuel tank, hut), the road's
// vehicles and the moored mine, each with the nodes, hit zones, convex parts and points its
// entity looks up.
#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"
#include "tools/model/ShapeKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <functional>

using namespace demopaint;

namespace {

const std::array<float, 17> kRuin = Lit(0.2f, 0.18f, 0.16f, 0.05f);
const std::array<float, 17> kSlit = Lit(0.05f, 0.05f, 0.05f, 0.05f);
const std::array<float, 17> kRubber = Lit(0.07f, 0.07f, 0.07f, 0.05f);

// A row of sandbags along x from x0 to x1 at (y, z): two courses of small rounded bags.
void Sandbags(sShapeBuilder& s, float x0, float x1, float y, float z) {
    for (int32_t course = 0; course < 2; ++course)
        for (float x = x0 + (course ? 0.3f : 0.0f); x + 0.6f <= x1; x += 0.62f)
            shapekit::Taper(s, x + 0.3f, z, y + 0.3f * static_cast<float>(course), y + 0.3f * (course + 1.0f), 0.3f, 0.25f,
                            0.26f, 0.2f, 0, 0, 1.0f);
}

// A wheel about the x axis at (x, r, z), its tyre and hub.
void Wheel(shapekit::cPartMesh& mesh, float x, float r, float z) {
    const float side = x > 0 ? 1.0f : -1.0f;
    shapekit::Lathe(mesh.Part(kPlain, kRubber), {x - 0.15f * side, r, z}, {side, 0, 0},
                    {{0.0f, 0.0f}, {0.0f, r * 0.85f}, {0.04f, r}, {0.26f, r}, {0.3f, r * 0.85f}, {0.3f, 0.0f}}, 12, 1.0f);
}

// The coastal fort's ring: its seaward front runs along x at kFortFront, flanking the casemate, its
// side walls climb the slope landward to the back wall at kFortBack with the gate; round towers stand
// at the four corners. The beach falls away seaward (+z) about a metre in four, so the walls' feet
// and tops step up towards the back and their foundations reach well below the ground.
constexpr float kFortHalfWidth = 24.0f;
constexpr float kFortFront = 6.0f;
constexpr float kFortBack = -22.0f;
constexpr float kWallHalfThick = 1.2f;

// A box of half sizes (along, up, across) at `centre`, turned about y by `angle` (radians).
void TurnedBox(sShapeBuilder& s, const cVector3& centre, float along, float up, float across, float angle) {
    const cVector3 ax{std::cos(angle), 0, -std::sin(angle)}, az{std::sin(angle), 0, std::cos(angle)};
    std::array<cVector3, 8> corners;
    for (int32_t i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = centre + ax * ((i & 1) ? along : -along) + cVector3{0, (i & 2) ? up : -up, 0} +
                                          az * ((i & 4) ? across : -across);
    shapekit::Block(s, corners, 2.0f);
}

// A wall along x or along z from end a to end b, its foot and top at each end; with merlons along
// its top on the side `out` (+1 the larger coordinate across the wall, -1 the smaller).
void Wall(sShapeBuilder& s, float ax, float az, float bx, float bz, float footA, float topA, float footB, float topB,
          float out) {
    const bool alongX = az == bz;
    std::array<cVector3, 8> corners;
    for (int32_t i = 0; i < 8; ++i) {
        const bool plusX = (i & 1) != 0, plusY = (i & 2) != 0, plusZ = (i & 4) != 0;
        // Which end this corner lies at: the run's larger coordinate is end b when b lies further.
        const bool atB = alongX ? (plusX == (bx > ax)) : (plusZ == (bz > az));
        const float y = atB ? (plusY ? topB : footB) : (plusY ? topA : footA);
        const float x = alongX ? (plusX ? std::max(ax, bx) : std::min(ax, bx)) : ax + (plusX ? kWallHalfThick : -kWallHalfThick);
        const float z = alongX ? az + (plusZ ? kWallHalfThick : -kWallHalfThick) : (plusZ ? std::max(az, bz) : std::min(az, bz));
        corners[static_cast<size_t>(i)] = {x, y, z};
    }
    shapekit::Block(s, corners, 4.0f);
    // Merlons a metre wide with a metre's gap, on the outer half of the wall's top.
    const float length = alongX ? std::fabs(bx - ax) : std::fabs(bz - az);
    const int32_t count = static_cast<int32_t>(length / 2.0f);
    for (int32_t k = 0; k < count; ++k) {
        const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
        const float top = topA + (topB - topA) * t;
        const float across = out * (kWallHalfThick - 0.35f);
        const cVector3 at = alongX ? cVector3{ax + (bx - ax) * t, top + 0.45f, az + across}
                                   : cVector3{ax + across, top + 0.45f, az + (bz - az) * t};
        shapekit::Box(s, at, alongX ? cVector3{0.5f, 0.45f, 0.35f} : cVector3{0.35f, 0.45f, 0.5f}, 2.0f);
    }
}

// A round tower at (x, z) from its foot to its top, the corbelled parapet above with eight merlons
// and a slit facing each way the tower looks out (the angles in `slits`, 0 is +z).
void Tower(sShapeBuilder& stone, sShapeBuilder& dark, float x, float z, float foot, float top,
           std::initializer_list<float> slits) {
    const float r = 4.0f;
    shapekit::Lathe(stone, {x, foot, z}, {0, 1, 0},
                    {{0.0f, r}, {top - foot, r * 0.92f}, {top - foot, r * 1.08f}, {top - foot + 0.9f, r * 1.08f},
                     {top - foot + 0.9f, r * 0.9f}, {top - foot + 0.4f, r * 0.9f}, {top - foot + 0.4f, 0.0f}},
                    16, 4.0f);
    for (int32_t k = 0; k < 8; ++k) {
        const float a = 0.7853982f * (static_cast<float>(k) + 0.5f);
        TurnedBox(stone, {x + std::sin(a) * r * 0.99f, top + 1.35f, z + std::cos(a) * r * 0.99f}, 0.65f, 0.45f, 0.3f, a);
    }
    for (const float a : slits)
        for (const float y : {foot + (top - foot) * 0.55f, top - 1.6f})
            TurnedBox(dark, {x + std::sin(a) * r * 0.95f, y, z + std::cos(a) * r * 0.95f}, 0.14f, 0.55f, 0.12f, a);
}

// The fort's ring of walls and towers, the gatehouse, a magazine in the yard, an old gun on each
// seaward tower and the flag.
void FortWalls(shapekit::cPartMesh& mesh, sShapeBuilder& stone, sShapeBuilder& dark, sShapeBuilder& steel) {
    sShapeBuilder& brick = mesh.Part(kBrick, Shade(0.9f));
    sShapeBuilder& roof = mesh.Part(kRoof, Shade(0.9f));
    const float w = kFortHalfWidth, front = kFortFront, back = kFortBack;
    // Foot and top at the front and at the back: some six metres stand above the ground all round.
    const float footFront = -3.5f, topFront = 5.0f, footBack = 3.5f, topBack = 10.5f;
    for (const float side : {-1.0f, 1.0f}) {
        Wall(stone, side * 10.4f, front, side * w, front, footFront, topFront, footFront, topFront, 1.0f);
        Wall(stone, side * w, back, side * w, front, footBack, topBack, footFront, topFront, side);
    }
    Wall(stone, -w, back, w, back, footBack, topBack, footBack, topBack, -1.0f);
    // The towers: the seaward pair looks out to sea and along the shore, the landward pair inland.
    for (const float side : {-1.0f, 1.0f}) {
        Tower(stone, dark, side * w, front, -4.0f, 9.5f, {0.0f, side * 1.5708f});
        Tower(stone, dark, side * w, back, 3.0f, 14.0f, {3.1416f, side * 1.5708f});
    }
    // The gatehouse over the landward wall, its gate dark in the landward face.
    shapekit::Taper(stone, 0, back, footBack, 13.0f, 4.5f, 2.7f, 4.3f, 2.5f, 0, 0, 4.0f);
    for (const float x : {-3.6f, -1.2f, 1.2f, 3.6f})
        for (const float z : {back - 2.15f, back + 2.15f})
            shapekit::Box(stone, {x, 13.45f, z}, {0.5f, 0.45f, 0.3f}, 2.0f);
    shapekit::Box(dark, {0, 7.2f, back - 2.72f}, {1.6f, 2.0f, 0.1f}, 1.0f);
    shapekit::Box(dark, {0, 11.2f, back - 2.62f}, {0.15f, 0.55f, 0.1f}, 1.0f);
    // The magazine in the yard: a brick store under a tiled gable roof.
    shapekit::Box(brick, {13.0f, 4.0f, -14.0f}, {4.5f, 3.0f, 2.8f}, 3.0f);
    for (const float zSide : {-1.0f, 1.0f}) {
        std::array<cVector3, 8> slope;
        for (int32_t i = 0; i < 8; ++i) {
            const bool eave = (i & 4) != 0, up = (i & 2) != 0;
            const float x = 13.0f + ((i & 1) ? 4.9f : -4.9f);
            const float y = (eave ? 6.8f : 8.8f) + (up ? 0.15f : 0.0f);
            slope[static_cast<size_t>(i)] = {x, y, -14.0f + (eave ? zSide * 3.2f : 0.0f)};
        }
        shapekit::Block(roof, slope, 3.0f);
    }
    std::array<cVector3, 8> gable;
    for (int32_t i = 0; i < 8; ++i) {
        const bool topRow = (i & 2) != 0;
        gable[static_cast<size_t>(i)] = {13.0f + ((i & 1) ? 4.5f : -4.5f), topRow ? 8.8f : 7.0f,
                                         -14.0f + (topRow ? 0.0f : ((i & 4) ? 2.8f : -2.8f))};
    }
    shapekit::Block(brick, gable, 3.0f);
    // An old gun on each seaward tower, its barrel out over the parapet towards the sea.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * w;
        shapekit::Box(steel, {x, 10.25f, front + 0.8f}, {0.7f, 0.35f, 1.0f}, 2.0f);
        shapekit::Tube(steel, {x, 10.75f, front - 0.2f}, {x, 11.0f, front + 6.0f}, 0.3f, 0.2f, 10, true, 2.0f);
    }
    // The flag over the western seaward tower.
    shapekit::Tube(steel, {-w, 9.9f, front}, {-w, 17.0f, front}, 0.08f, 0.06f, 6, false);
    shapekit::Box(mesh.Part(kPlain, Lit(0.12f, 0.22f, 0.55f, 0.05f)), {-w + 1.3f, 16.3f, front}, {1.25f, 0.65f, 0.03f},
                  1.0f);
}

} // namespace

std::vector<uint8_t> BuildCoastFort() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex parts carry their leading value.
    cModelWriter w(sink.Get(), 12);
    // The bunker sits a metre into the ground; the command post stands on its landward half.
    const std::pair<cVector3, cVector3> bunker{{0, 1.5f, 0}, {10, 2.5f, 10}};
    const std::pair<cVector3, cVector3> post{{0, 5, -4}, {3, 1, 3}};
    w.Begin("Resource");
    {
        shapekit::cPartMesh mesh;
        sShapeBuilder& concrete = mesh.Part(kConcrete, Shade(1.0f));
        sShapeBuilder& stone = mesh.Part(kConcrete, Lit(0.86f, 0.8f, 0.7f, 0.1f));
        sShapeBuilder& dark = mesh.Part(kPlain, kSlit);
        sShapeBuilder& steel = mesh.Part(kSteelOwn, Shade(0.6f));
        // The casemate's battered walls and its roof, a parapet round the roof's seaward edge; its
        // foundation reaches down to the beach, which falls away seaward.
        shapekit::Taper(concrete, 0, 0, -1.0f, 4.0f, 10.4f, 10.4f, 9.8f, 9.8f, 0, 0, 6.0f);
        shapekit::Taper(stone, 0, 0, -4.5f, -0.9f, 10.9f, 10.9f, 10.45f, 10.45f, 0, 0, 6.0f);
        shapekit::Box(concrete, {0, 4.35f, 9.5f}, {9.8f, 0.35f, 0.3f}, 6.0f);
        for (const float x : {-9.5f, 9.5f})
            shapekit::Box(concrete, {x, 4.35f, 4.0f}, {0.3f, 0.35f, 5.8f}, 6.0f);
        // The embrasures and the steel door in the landward wall.
        for (const float x : {-5.0f, 5.0f})
            shapekit::Box(dark, {x, 2.2f, 10.25f}, {1.8f, 0.35f, 0.12f}, 1.0f);
        shapekit::Box(steel, {0, 1.2f, -10.2f}, {1.0f, 1.2f, 0.1f}, 2.0f);
        // The command post with its vision slits, and a rangefinder and aerial on its roof.
        shapekit::Taper(concrete, post.first.x, post.first.z, 4.0f, 6.0f, 3.1f, 3.1f, 2.9f, 2.9f, 0, 0, 4.0f);
        shapekit::Box(dark, {0, 5.3f, -1.05f}, {2.2f, 0.15f, 0.1f}, 1.0f);
        shapekit::Tube(steel, {-1.5f, 6.3f, -4.0f}, {1.5f, 6.3f, -4.0f}, 0.15f, 0.15f, 8, true, 1.0f);
        shapekit::Tube(steel, {2.2f, 6.0f, -6.0f}, {2.2f, 10.0f, -6.0f}, 0.05f, 0.03f, 5, false);
        // The two gun pits on the seaward half of the roof, ringed by sandbags behind.
        sShapeBuilder& bags = mesh.Part(kPlain, Lit(0.55f, 0.5f, 0.38f, 0.05f));
        for (const float x : {-5.0f, 5.0f}) {
            shapekit::Tube(concrete, {x, 4.0f, 4.0f}, {x, 4.3f, 4.0f}, 2.3f, 2.2f, 16, true, 3.0f);
            Sandbags(bags, x - 2.2f, x + 2.2f, 4.0f, 1.4f);
        }
        FortWalls(mesh, stone, dark, steel);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    w.ConvexObject(Corners(bunker));
    w.ConvexObject(Corners(post));
    // What shells strike: the bunker and the command post above the ground, and the ring's walls,
    // towers and gatehouse (each side wall as two boxes under its rising top).
    const float w4 = kFortHalfWidth;
    w.GeomMesh({{"body",
                 0,
                 {{{0, 2, 0}, {10, 2, 10}},
                  post,
                  {{-17.2f, 2.2f, kFortFront}, {6.8f, 3.7f, kWallHalfThick}},
                  {{17.2f, 2.2f, kFortFront}, {6.8f, 3.7f, kWallHalfThick}},
                  {{-w4, 3.5f, -1.0f}, {kWallHalfThick, 4.5f, 7.0f}},
                  {{w4, 3.5f, -1.0f}, {kWallHalfThick, 4.5f, 7.0f}},
                  {{-w4, 6.75f, -15.0f}, {kWallHalfThick, 4.25f, 7.0f}},
                  {{w4, 6.75f, -15.0f}, {kWallHalfThick, 4.25f, 7.0f}},
                  {{0, 7.45f, kFortBack}, {w4, 3.95f, kWallHalfThick}},
                  {{0, 8.7f, kFortBack}, {4.5f, 5.2f, 2.7f}},
                  {{-w4, 4.6f, kFortFront}, {4.3f, 6.6f, 4.3f}},
                  {{w4, 4.6f, kFortFront}, {4.3f, 6.6f, 4.3f}},
                  {{-w4, 9.6f, kFortBack}, {4.3f, 6.1f, 4.3f}},
                  {{w4, 9.6f, kFortBack}, {4.3f, 6.1f, 4.3f}}}}});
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
    w.BoundingBox({-kFortHalfWidth - 4.5f, -4.5f, kFortBack - 4.5f}, {kFortHalfWidth + 4.5f, 17.0f, kFortFront + 6.5f});
    w.Finish();
    return sink->bytes;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildPropModels() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A fuel tank 10 m across and 8 m high under a shallow dome, a ladder up its side; its ruin is
    // the torn-open base ring and a fallen piece of the shell.
    files.push_back({"structures/props/fueltank.mmod",
                     BuildBreakableModel(
                         "fueltank",
                         [](shapekit::cPartMesh& m) {
                             sShapeBuilder& s = m.Part(kSteelOwn, Lit(0.95f, 0.93f, 0.85f));
                             shapekit::Lathe(s, {0, 0, 0}, {0, 1, 0},
                                             {{0.0f, 5.0f}, {7.4f, 5.0f}, {7.6f, 4.6f}, {8.0f, 2.5f}, {8.1f, 0.0f}}, 20, 4.0f);
                             sShapeBuilder& ladder = m.Part(kSteelOwn, Shade(0.5f));
                             for (const float z : {-0.35f, 0.35f})
                                 shapekit::Tube(ladder, {5.2f, 0, z}, {5.2f, 7.8f, z}, 0.05f, 0.05f, 4, false);
                             for (float y = 0.4f; y < 7.8f; y += 0.5f)
                                 shapekit::Tube(ladder, {5.2f, y, -0.35f}, {5.2f, y, 0.35f}, 0.03f, 0.03f, 4, false);
                         },
                         [](shapekit::cPartMesh& m) {
                             sShapeBuilder& s = m.Part(kSteelOwn, kRuin);
                             shapekit::Lathe(s, {0, 0, 0}, {0, 1, 0}, {{0.0f, 5.0f}, {1.5f, 5.0f}}, 20, 4.0f);
                             shapekit::Taper(s, 3.5f, 6.0f, 0.0f, 0.4f, 2.0f, 1.5f, 1.8f, 1.2f, 0.2f, 0.3f, 2.0f);
                         },
                         {{{0, 4, 0}, {5, 4, 5}}}, {{{0, 4, 0}, {5, 4, 5}}}, {0, 8, 0}, {-5, 0, -5}, {5.4f, 8.1f, 5})});
    // A brick shed of 6 x 5 m under a tiled gable roof, with a door and a window; its ruin is the
    // broken walls and a heap of roof.
    files.push_back(
        {"structures/props/hut.mmod",
         BuildBreakableModel(
             "hut",
             [](shapekit::cPartMesh& m) {
                 shapekit::Box(m.Part(kBrick, Shade(1.0f)), {0, 1.5f, 0}, {3, 1.5f, 2.5f}, 3.0f);
                 // The gable: a wedge whose ridge runs along x.
                 std::array<cVector3, 8> gable;
                 for (int32_t i = 0; i < 8; ++i) {
                     const bool top = (i & 2) != 0;
                     gable[static_cast<size_t>(i)] = {(i & 1) ? 3.0f : -3.0f, top ? 4.4f : 3.0f,
                                                      top ? 0.0f : ((i & 4) ? 2.5f : -2.5f)};
                 }
                 shapekit::Block(m.Part(kBrick, Shade(1.0f)), gable, 3.0f);
                 // The roof's two slopes, overhanging the walls.
                 sShapeBuilder& roof = m.Part(kRoof, Shade(1.0f));
                 for (const float side : {-1.0f, 1.0f}) {
                     std::array<cVector3, 8> slope;
                     for (int32_t i = 0; i < 8; ++i) {
                         const bool eave = (i & 4) != 0, up = (i & 2) != 0;
                         const float x = (i & 1) ? 3.3f : -3.3f;
                         const float y = (eave ? 2.85f : 4.5f) + (up ? 0.12f : 0.0f);
                         slope[static_cast<size_t>(i)] = {x, y, eave ? side * 2.9f : 0.0f};
                     }
                     shapekit::Block(roof, slope, 3.0f);
                 }
                 sShapeBuilder& dark = m.Part(kPlain, Lit(0.25f, 0.17f, 0.1f, 0.05f));
                 shapekit::Box(dark, {-1.2f, 1.0f, 2.52f}, {0.5f, 1.0f, 0.04f}, 1.0f);
                 shapekit::Box(m.Part(kPlain, Lit(0.1f, 0.12f, 0.15f, 0.6f)), {1.2f, 1.6f, 2.52f}, {0.6f, 0.45f, 0.04f},
                               1.0f);
             },
             [](shapekit::cPartMesh& m) {
                 sShapeBuilder& s = m.Part(kBrick, Lit(0.45f, 0.4f, 0.36f));
                 shapekit::Box(s, {-2.8f, 0.7f, 0}, {0.2f, 0.7f, 2.4f}, 3.0f);
                 shapekit::Taper(s, 0.5f, -2.3f, 0.0f, 1.1f, 2.3f, 0.2f, 1.6f, 0.2f, -0.4f, 0, 3.0f);
                 shapekit::Taper(m.Part(kRoof, Lit(0.4f, 0.35f, 0.3f)), 0.6f, 0.6f, 0.0f, 0.9f, 2.0f, 1.6f, 1.0f, 0.8f, 0.3f,
                                 0.1f, 3.0f);
             },
             {{{0, 1.75f, 0}, {3.4f, 1.75f, 2.9f}}}, {{{0, 1.75f, 0}, {3.4f, 1.75f, 2.9f}}}, {0, 2, 0}, {-3.4f, 0, -2.9f},
             {3.4f, 4.6f, 2.9f})});
    return files;
}

// A land vehicle of the island road, facing +z: its body as one mesh with the hit zone "body"
// over it, and its exhausts as the chimney points "kemeny" 1, 2, ...
static std::vector<uint8_t> BuildRoadVehicle(const char* name, const std::function<void(shapekit::cPartMesh&)>& shape,
                                             const std::pair<cVector3, cVector3>& hull,
                                             const std::vector<cVector3>& exhausts) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 7: the hit geometry is read only from files of version 4 and later.
    cModelWriter w(sink.Get(), 7);
    w.Begin("Resource");
    shapekit::cPartMesh mesh;
    shape(mesh);
    w.Mesh("Mesh", mesh.Mesh(kLitShader));
    w.GeomMesh({{"body", 0, {hull}}});
    for (size_t i = 0; i < exhausts.size(); ++i)
        PointList(w, "kemeny", static_cast<int32_t>(i + 1), {exhausts[i]});
    w.End();
    w.Hierarchy({{-1, name, {}, {}, 0, {}}, {0, "body", {}, {0, 1}, 0, {}}});
    w.BoundingBox(hull.first - hull.second, hull.first + hull.second);
    w.Finish();
    return sink->bytes;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildLandVehicleModels() {
    const std::array<float, 17> olive = Lit(0.62f, 0.7f, 0.46f);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A lorry: a bonnet and cab ahead, a canvas-covered load bed behind, an exhaust stack behind
    // the cab, three axles.
    files.push_back({"units/truck/truck.mmod",
                     BuildRoadVehicle("truck",
                                      [olive](shapekit::cPartMesh& m) {
                                          sShapeBuilder& s = m.Part(kSteelOwn, olive);
                                          shapekit::Box(s, {0, 0.8f, 0}, {1.0f, 0.18f, 3.4f}, 2.0f);
                                          shapekit::Taper(s, 0, 2.9f, 0.95f, 1.75f, 0.8f, 0.5f, 0.7f, 0.45f, 0, 0, 2.0f);
                                          shapekit::Taper(s, 0, 1.9f, 0.95f, 2.55f, 1.15f, 0.55f, 1.05f, 0.45f, 0, -0.1f,
                                                          2.0f);
                                          shapekit::Box(m.Part(kPlain, Lit(0.1f, 0.12f, 0.15f, 0.7f)), {0, 2.15f, 2.37f},
                                                        {0.95f, 0.25f, 0.05f}, 1.0f);
                                          shapekit::Box(s, {0, 1.25f, -1.1f}, {1.2f, 0.28f, 2.2f}, 2.0f);
                                          sShapeBuilder& canvas = m.Part(kPlain, Lit(0.45f, 0.47f, 0.33f, 0.05f));
                                          shapekit::Taper(canvas, 0, -1.1f, 1.5f, 2.6f, 1.2f, 2.2f, 1.1f, 2.15f, 0, 0,
                                                          2.0f);
                                          shapekit::Taper(canvas, 0, -1.1f, 2.6f, 2.95f, 1.1f, 2.15f, 0.6f, 2.1f, 0, 0,
                                                          2.0f);
                                          shapekit::Tube(m.Part(kPlain, kRubber), {0.9f, 1.6f, 1.4f}, {0.9f, 3.0f, 1.4f},
                                                         0.08f, 0.08f, 6, false);
                                          for (const float z : {2.5f, -1.5f, -2.6f})
                                              for (const float x : {-1.05f, 1.05f})
                                                  Wheel(m, x, 0.45f, z);
                                      },
                                      {{0, 1.5f, 0}, {1.25f, 1.5f, 3.5f}}, {{0.9f, 3.0f, 1.4f}})});
    // An armoured car: a faceted hull with a round turret and its gun, two exhausts at the back.
    files.push_back({"units/armouredcar/armouredcar.mmod",
                     BuildRoadVehicle("armouredcar",
                                      [](shapekit::cPartMesh& m) {
                                          sShapeBuilder& s = m.Part(kSteelOwn, Lit(0.55f, 0.6f, 0.5f));
                                          shapekit::Taper(s, 0, 0, 0.5f, 1.1f, 1.0f, 2.6f, 1.2f, 2.8f, 0, 0, 2.0f);
                                          shapekit::Taper(s, 0, -0.1f, 1.1f, 1.7f, 1.2f, 2.8f, 0.9f, 2.1f, 0, -0.2f, 2.0f);
                                          shapekit::Lathe(s, {0, 1.7f, -0.3f}, {0, 1, 0},
                                                          {{0.0f, 0.85f}, {0.5f, 0.75f}, {0.55f, 0.0f}}, 12, 2.0f);
                                          shapekit::Tube(m.Part(kSteelOwn, Shade(0.4f)), {0, 2.0f, 0.3f},
                                                         {0, 2.0f, 2.3f}, 0.08f, 0.07f, 6, true, 1.0f);
                                          for (const float z : {1.8f, -1.8f})
                                              for (const float x : {-1.05f, 1.05f})
                                                  Wheel(m, x, 0.5f, z);
                                      },
                                      {{0, 1.25f, 0}, {1.25f, 1.25f, 3.0f}},
                                      {{0.8f, 1.8f, -2.8f}, {-0.8f, 1.8f, -2.8f}})});
    return files;
}

std::vector<uint8_t> BuildWaterMine() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 7: the hit geometry is read only from files of version 4 and later.
    cModelWriter w(sink.Get(), 7);
    w.Begin("Resource");
    // A ball with five horns on top, and the box shells and torpedoes strike.
    shapekit::cPartMesh mesh;
    sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(0.35f));
    s.Sphere({0, 0, 0}, 0.6f, 8, 12);
    for (const cVector3& at : {cVector3{0.32f, 0.48f, 0}, cVector3{-0.32f, 0.48f, 0}, cVector3{0, 0.48f, 0.32f},
                               cVector3{0, 0.48f, -0.32f}, cVector3{0, 0.6f, 0}})
        shapekit::Tube(s, at, at * 1.25f, 0.05f, 0.035f, 6, true, 1.0f);
    w.Mesh("Mesh", mesh.Mesh(kLitShader));
    w.GeomMesh({{"body", 0, {{{0, 0, 0}, {0.6f, 0.6f, 0.6f}}}}});
    w.End();
    w.Hierarchy({{-1, "watermine", {}, {}, 0, {}}, {0, "body", {}, {0, 1}, 0, {}}});
    w.BoundingBox({-0.6f, -0.6f, -0.6f}, {0.6f, 0.75f, 0.6f});
    w.Finish();
    return sink->bytes;
}
