// The demo destroyer and its gun turret. The raider is the same ship under the class's first
// camouflage, which swaps the own side's paints for the enemy's.
#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"
#include "tools/model/ShapeKit.h"
#include "tools/model/ShipHull.h"

#include <cmath>

using namespace demopaint;

namespace {

// The destroyer's lines: 106 m, a raised bow with a flared forecastle, a transom stern.
shiphull::sHullLines DestroyerLines() {
    shiphull::sHullLines lines;
    lines.sheerFrom = 0.72f;
    return lines;
}

const std::array<float, 17> kBurnt = Lit(0.16f, 0.14f, 0.12f, 0.05f);
const std::array<float, 17> kGlass = Lit(0.06f, 0.08f, 0.1f, 0.8f);
const std::array<float, 17> kBlack = Lit(0.07f, 0.07f, 0.07f, 0.1f);
const std::array<float, 17> kBronze = Lit(0.7f, 0.55f, 0.25f, 0.6f);

sShapeBuilder& Steel(shapekit::cPartMesh& mesh, float k = 1.0f) {
    return mesh.Part(kSteelOwn, Shade(k));
}

// A twin light flak mount on a round tub: the tub's foot at (x, y, z), barrels raised ahead.
void FlakMount(shapekit::cPartMesh& mesh, float x, float y, float z, float facing) {
    sShapeBuilder& s = Steel(mesh);
    shapekit::Tube(s, {x, y, z}, {x, y + 0.9f, z}, 0.75f, 0.75f, 10, true, 2.0f);
    shapekit::Box(s, {x, y + 1.2f, z}, {0.35f, 0.3f, 0.35f}, 2.0f);
    sShapeBuilder& dark = mesh.Part(kSteelOwn, Shade(0.35f));
    for (const float side : {-0.15f, 0.15f})
        shapekit::Tube(dark, {x + side, y + 1.3f, z}, {x + side, y + 2.0f, z + 1.6f * facing}, 0.05f, 0.04f, 5, false);
}

// A ship's boat (a small whaler) lying in its chocks, bow ahead.
void Boat(shapekit::cPartMesh& mesh, float x, float y, float z) {
    sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(1.15f));
    shapekit::Lathe(s, {x, y, z - 3.0f}, {0, 0, 1},
                    {{0.0f, 0.0f}, {0.3f, 0.45f}, {1.5f, 0.75f}, {4.5f, 0.7f}, {5.7f, 0.35f}, {6.0f, 0.0f}}, 8, 2.0f, 0.6f);
    // The davits that hold it.
    sShapeBuilder& d = Steel(mesh, 0.8f);
    const float out = x > 0 ? 0.9f : -0.9f;
    for (const float dz : {-2.2f, 2.2f})
        shapekit::Tube(d, {x - out, y - 1.3f, z + dz}, {x, y + 0.9f, z + dz}, 0.07f, 0.07f, 5, false);
}

// Triple torpedo tubes on a turntable at (0, deck, z), along the ship.
void TorpedoTubes(shapekit::cPartMesh& mesh, float deck, float z) {
    shapekit::Tube(Steel(mesh, 0.9f), {0, deck, z}, {0, deck + 0.5f, z}, 1.3f, 1.3f, 12, true, 2.0f);
    sShapeBuilder& s = Steel(mesh, 1.05f);
    for (const float x : {-0.62f, 0.0f, 0.62f})
        shapekit::Tube(s, {x, deck + 0.95f, z - 2.6f}, {x, deck + 0.95f, z + 2.4f}, 0.3f, 0.3f, 8, true, 2.0f);
    shapekit::Box(Steel(mesh, 0.85f), {0, deck + 1.1f, z - 1.8f}, {0.5f, 0.35f, 0.4f}, 2.0f);
}

// A raked oval funnel from its foot at (0, y, z), a black cap on top.
void Funnel(shapekit::cPartMesh& mesh, float y, float z, float height, float radius) {
    const cVector3 axis{0, 1, -0.14f};
    const float capAt = height - 0.8f;
    shapekit::Lathe(Steel(mesh, 1.05f), {0, y, z}, axis, {{0.0f, radius}, {capAt, radius * 0.96f}}, 14, 3.0f, 1.4f);
    shapekit::Lathe(mesh.Part(kSteelOwn, kBlack), {0, y, z}, axis,
                    {{capAt, radius * 0.96f}, {height, radius * 0.95f}, {height, radius * 0.7f},
                     {height - 0.6f, 0.0f}},
                    14, 3.0f, 1.4f);
}

// The hull's section at z as a closed outline for a bulkhead plate.
std::vector<cVector3> HullSection(const shiphull::sHullLines& lines, float z, float at) {
    std::vector<cVector3> right;
    const float deck = shiphull::DeckHeight(lines, z);
    for (int32_t j = 0; j <= 10; ++j) {
        const float y = lines.keel + (deck - lines.keel) * static_cast<float>(j) / 10.0f;
        right.push_back({j == 0 ? 0.0f : shiphull::HalfBeam(lines, z, y) * 0.98f, y, at});
    }
    std::vector<cVector3> outline = right;
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        if (it->x > 0.0f) outline.push_back({-it->x, it->y, it->z});
    return outline;
}

sModelMesh BowHalf(const shiphull::sHullLines& lines) {
    shapekit::cPartMesh mesh;
    // The deck's part first, then the sides': the order of the subsets in the file, made explicit
    // (inside one call's arguments each compiler picks its own).
    sShapeBuilder& deck = mesh.Part(kDeck, Shade(1.0f));
    shiphull::Build(lines, 0.0f, lines.length * 0.5f, mesh.Part(kHullOwn, Shade(1.0f)), deck, 26);
    sShapeBuilder& s = Steel(mesh);
    // The forward gun's barbette, the breakwater before the bridge, the capstans and the jack staff.
    shapekit::Tube(s, {0, 4.9f, 38}, {0, 5.35f, 38}, 2.1f, 2.1f, 16, true, 3.0f);
    shapekit::Taper(s, 0, 31.5f, 4.9f, 5.9f, 3.6f, 0.12f, 3.4f, 0.08f, 0, 0.1f);
    for (const float x : {-1.1f, 1.1f})
        shapekit::Tube(Steel(mesh, 0.6f), {x, 5.0f, 45.5f}, {x, 6.1f, 45.5f}, 0.35f, 0.3f, 8, true, 1.0f);
    shapekit::Tube(Steel(mesh, 0.8f), {0, 6.3f, 52.6f}, {0, 9.5f, 52.9f}, 0.06f, 0.04f, 5, false);
    // Anchors in their hawse pipes, on both bows.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (shiphull::HalfBeam(lines, 47.0f, 4.2f) + 0.05f);
        shapekit::Box(mesh.Part(kSteelOwn, kBlack), {x, 4.2f, 47.0f}, {0.08f, 0.5f, 0.35f}, 1.0f);
    }
    // Light flak abreast the bridge.
    FlakMount(mesh, 3.6f, 5.0f, 8.0f, 1.0f);
    FlakMount(mesh, -3.6f, 5.0f, 8.0f, 1.0f);
    return mesh.Mesh(kLitShader);
}

sModelMesh SternHalf(const shiphull::sHullLines& lines) {
    shapekit::cPartMesh mesh;
    sShapeBuilder& deck = mesh.Part(kDeck, Shade(1.0f));
    shiphull::Build(lines, -lines.length * 0.5f, 0.0f, mesh.Part(kHullOwn, Shade(1.0f)), deck, 26);
    sShapeBuilder& s = Steel(mesh);
    // The after deckhouse with a flak platform on it, the aft gun's barbette ahead of the stern.
    shapekit::Taper(s, 0, -31.0f, 4.9f, 7.2f, 2.4f, 3.0f, 2.3f, 2.9f);
    shapekit::Tube(s, {0, 7.2f, -31.0f}, {0, 7.5f, -31.0f}, 2.0f, 2.0f, 14, true, 3.0f);
    FlakMount(mesh, 0.0f, 7.5f, -30.6f, -1.0f);
    shapekit::Tube(s, {0, 4.9f, -40}, {0, 5.35f, -40}, 2.1f, 2.1f, 16, true, 3.0f);
    TorpedoTubes(mesh, 5.0f, -19.5f);
    TorpedoTubes(mesh, 5.0f, -24.8f);
    // The ship's boats, one each side abreast the torpedo tubes.
    Boat(mesh, 3.5f, 6.5f, -21.0f);
    Boat(mesh, -3.5f, 6.5f, -21.0f);
    // Depth charges in their stern racks, and the ensign staff.
    sShapeBuilder& dark = mesh.Part(kSteelOwn, Shade(0.45f));
    for (const float x : {-2.2f, 2.2f}) {
        shapekit::Box(dark, {x, 5.3f, -49.5f}, {0.45f, 0.3f, 3.0f}, 1.0f);
        for (int32_t i = 0; i < 5; ++i)
            shapekit::Tube(dark, {x - 0.4f, 5.95f, -51.8f + 1.1f * static_cast<float>(i)},
                           {x + 0.4f, 5.95f, -51.8f + 1.1f * static_cast<float>(i)}, 0.35f, 0.35f, 8, true, 1.0f);
    }
    shapekit::Tube(Steel(mesh, 0.8f), {0, 5.0f, -52.5f}, {0, 8.5f, -52.8f}, 0.06f, 0.04f, 5, false);
    FlakMount(mesh, 3.7f, 5.0f, -2.5f, 1.0f);
    FlakMount(mesh, -3.7f, 5.0f, -2.5f, 1.0f);
    return mesh.Mesh(kLitShader);
}

// Section 0: the forward deckhouse, the bridge with its wings, the director and the mast.
sModelMesh Bridge() {
    shapekit::cPartMesh mesh;
    sShapeBuilder& s = Steel(mesh, 1.08f);
    shapekit::Taper(s, 0, 14.0f, 4.9f, 7.2f, 3.0f, 8.0f, 2.9f, 7.9f);
    // The bridge: its front leans back, its roof overhangs.
    shapekit::Taper(s, 0, 17.0f, 7.2f, 9.2f, 2.6f, 4.0f, 2.4f, 3.6f, 0, -0.3f);
    shapekit::Box(s, {0, 9.3f, 17.2f}, {2.7f, 0.1f, 4.0f}, 2.0f);
    shapekit::Box(s, {0, 8.55f, 19.3f}, {4.3f, 0.08f, 0.9f}, 2.0f);
    shapekit::Taper(s, 0, 19.3f, 7.8f, 8.6f, 4.3f, 0.9f, 4.3f, 0.9f);
    // The window band round the bridge's front and sides.
    sShapeBuilder& glass = mesh.Part(kPlain, kGlass);
    shapekit::Taper(glass, 0, 17.0f, 8.45f, 8.95f, 2.54f, 3.9f, 2.46f, 3.76f, 0, -0.08f);
    // The gun director on the roof and its rangefinder.
    shapekit::Taper(s, 0, 16.0f, 9.4f, 10.6f, 1.1f, 1.2f, 0.9f, 1.0f);
    shapekit::Tube(Steel(mesh, 0.8f), {-1.9f, 10.3f, 16.0f}, {1.9f, 10.3f, 16.0f}, 0.18f, 0.18f, 8, true, 2.0f);
    // The mast: a tripod's leg pair and pole, a yard, a radar frame.
    sShapeBuilder& mast = Steel(mesh, 0.9f);
    shapekit::Tube(mast, {0, 9.4f, 13.0f}, {0, 22.0f, 12.2f}, 0.28f, 0.12f, 8, false);
    for (const float x : {-1.6f, 1.6f})
        shapekit::Tube(mast, {x, 7.2f, 11.0f}, {0, 16.5f, 12.5f}, 0.14f, 0.1f, 6, false);
    shapekit::Tube(mast, {-3.0f, 17.5f, 12.5f}, {3.0f, 17.5f, 12.5f}, 0.07f, 0.07f, 5, false);
    shapekit::Box(mast, {0, 19.3f, 12.6f}, {0.9f, 0.45f, 0.06f}, 1.0f);
    // Searchlights on the deckhouse's after end.
    for (const float x : {-1.8f, 1.8f})
        shapekit::Tube(Steel(mesh, 0.6f), {x, 7.2f, 8.0f}, {x, 8.0f, 8.0f}, 0.45f, 0.45f, 8, true, 1.0f);
    return mesh.Mesh(kLitShader);
}

// What is left of the bridge: the deckhouse's burnt shell and a bent mast stump.
sModelMesh BridgeWreck() {
    shapekit::cPartMesh mesh;
    sShapeBuilder& s = mesh.Part(kSteelOwn, kBurnt);
    shapekit::Taper(s, 0, 14.0f, 4.9f, 6.4f, 2.8f, 7.2f, 2.5f, 6.4f, 0.3f, -0.4f);
    shapekit::Taper(s, 0.5f, 18.0f, 6.4f, 7.6f, 1.8f, 2.5f, 1.2f, 1.6f, -0.6f, 0.5f);
    shapekit::Tube(s, {0, 6.4f, 12.5f}, {1.5f, 9.5f, 10.5f}, 0.25f, 0.15f, 6, false);
    shapekit::Box(s, {-1.5f, 6.6f, 10.0f}, {0.9f, 0.2f, 1.2f}, 1.0f);
    return mesh.Mesh(kLitShader);
}

// Section 1: the funnel casing deckhouse and its two funnels.
sModelMesh Funnels() {
    shapekit::cPartMesh mesh;
    shapekit::Taper(Steel(mesh, 1.05f), 0, -10.0f, 4.9f, 8.0f, 2.5f, 6.0f, 2.4f, 5.9f);
    Funnel(mesh, 7.9f, -6.5f, 5.5f, 1.2f);
    Funnel(mesh, 7.9f, -13.0f, 5.0f, 1.15f);
    // The searchlight tower between them.
    shapekit::Tube(Steel(mesh, 0.8f), {0, 8.0f, -9.8f}, {0, 10.5f, -9.8f}, 0.35f, 0.3f, 8, true, 1.0f);
    shapekit::Tube(Steel(mesh, 0.6f), {0, 10.5f, -10.1f}, {0, 10.5f, -9.1f}, 0.45f, 0.45f, 8, true, 1.0f);
    return mesh.Mesh(kLitShader);
}

sModelMesh FunnelsWreck() {
    shapekit::cPartMesh mesh;
    sShapeBuilder& s = mesh.Part(kSteelOwn, kBurnt);
    shapekit::Taper(s, 0, -10.0f, 4.9f, 6.5f, 2.3f, 5.2f, 2.0f, 4.8f, 0.2f, 0.3f);
    shapekit::Lathe(s, {0, 6.4f, -6.5f}, {0.2f, 1, -0.1f}, {{0.0f, 1.1f}, {1.2f, 0.9f}}, 10, 2.0f, 1.3f);
    shapekit::Lathe(s, {0, 6.4f, -13.0f}, {-0.3f, 1, 0.2f}, {{0.0f, 1.1f}, {0.7f, 1.0f}}, 10, 2.0f, 1.3f);
    return mesh.Mesh(kLitShader);
}

// A three-bladed screw about the z axis.
sModelMesh Propeller(float radius) {
    shapekit::cPartMesh mesh;
    sShapeBuilder& s = mesh.Part(kPlain, kBronze);
    shapekit::Lathe(s, {0, 0, -0.4f}, {0, 0, 1}, {{0.0f, 0.0f}, {0.1f, 0.25f}, {0.7f, 0.22f}, {0.9f, 0.0f}}, 8, 1.0f);
    for (int32_t blade = 0; blade < 3; ++blade) {
        const float a = 2.0943951f * static_cast<float>(blade);
        const cVector3 out{std::cos(a), std::sin(a), 0};
        const cVector3 across{-std::sin(a), std::cos(a), 0};
        // A twisted blade: its root and tip edges lean opposite ways along z.
        const cVector3 r0 = out * 0.2f, r1 = out * radius;
        std::array<cVector3, 8> c;
        for (int32_t i = 0; i < 8; ++i) {
            const cVector3 base = (i & 4) ? r1 : r0;
            const float width = (i & 4) ? 0.28f * radius : 0.16f * radius;
            const float side = (i & 1) ? 1.0f : -1.0f;
            const float thick = (i & 2) ? 0.03f : -0.03f;
            c[static_cast<size_t>(i)] = base + across * (side * width) + cVector3{0, 0, side * 0.18f + thick};
        }
        shapekit::Block(s, c, 1.0f);
    }
    return mesh.Mesh(kLitShader);
}

sModelMesh Rudder(float height, float chord) {
    shapekit::cPartMesh mesh;
    shapekit::Taper(mesh.Part(kSteelOwn, Shade(0.5f)), 0, -chord * 0.4f, -height, height, 0.08f, chord * 0.8f, 0.12f,
                    chord, 0, 0, 2.0f);
    return mesh.Mesh(kLitShader);
}

template <class Build> sModelMesh OnePart(const char* texture, std::array<float, 17> colours, Build build) {
    shapekit::cPartMesh mesh;
    build(mesh.Part(texture, colours));
    return mesh.Mesh(kLitShader);
}

} // namespace

sModelMesh ShipPropellerMesh(float radius) {
    return Propeller(radius);
}

sModelMesh ShipRudderMesh(float height, float chord) {
    return Rudder(height, chord);
}

std::vector<uint8_t> BuildDestroyer() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the hit geometry is read only from files of version 4 and later, the convex
    // parts' leading value from version 12.
    cModelWriter w(sink.Get(), 12);
    const shiphull::sHullLines lines = DestroyerLines();
    enum {
        kBowHull,
        kSternHull,
        kBridge,
        kBridgeWreck,
        kPlate,
        kFunnel,
        kFunnelWreck,
        kPropeller,
        kRudder,
        kBulkhead,
        kBowGeometry,
        kSternGeometry,
        kBridgeGeometry,
        kBowHullPart,
        kSternHullPart,
    };
    const std::pair<cVector3, cVector3> bowHull{{0, 0.5f, 26.5f}, {5.25f, 4.5f, 26.5f}};
    const std::pair<cVector3, cVector3> sternHull{{0, 0.5f, -26.5f}, {5.25f, 4.5f, 26.5f}};
    w.Begin("Resource");
    // The hull in two halves that meet amidships: each half is the collision shape of a piece
    // when the ship breaks in two. Both halves' nodes stand at the ship's origin.
    w.Mesh("Mesh", BowHalf(lines));
    w.Mesh("Mesh", SternHalf(lines));
    // Section 0, on the bow half: the bridge, what is left of it, and the plates it throws.
    w.Mesh("Mesh", Bridge());
    w.Mesh("Mesh", BridgeWreck());
    w.Mesh("Mesh", OnePart(kSteelOwn, Shade(0.7f), [](sShapeBuilder& s) {
               shapekit::Taper(s, 0, 0, -0.15f, 0.15f, 1.2f, 1.6f, 0.9f, 1.3f, 0.2f, -0.1f, 2.0f);
           }));
    // Section 1, on the stern half: the funnels on their deckhouse, and their stumps.
    w.Mesh("Mesh", Funnels());
    w.Mesh("Mesh", FunnelsWreck());
    w.Mesh("Mesh", Propeller(1.2f));
    w.Mesh("Mesh", Rudder(1.2f, 1.0f));
    // The inside of the hull where it tears, shown only once the ship has broken in two.
    w.Mesh("Mesh", OnePart(kSteelOwn, kBurnt, [&lines](sShapeBuilder& s) {
               shapekit::Fan(s, HullSection(lines, 0.0f, 0.0f), {0, 0, 1}, 3.0f);
               shapekit::Fan(s, HullSection(lines, 0.0f, 0.0f), {0, 0, -1}, 3.0f);
           }));
    // What shells and torpedoes strike: the bow half holds the fuel tank amidships and the magazine
    // forward, the stern half the engine room with the rudder behind it; the bridge is section 0.
    w.GeomMesh({{"fueltank", 0, {{{0, 0.5f, 10}, {5.25f, 4.5f, 10}}}},
                {"magazine", 0, {{{0, 0.5f, 30}, {5.25f, 4.5f, 10}}}},
                {"body", 0, {{{0, 0.5f, 46.5f}, {5.25f, 4.5f, 6.5f}}}}});
    w.GeomMesh({{"body", 0, {{{0, 0.5f, -5}, {5.25f, 4.5f, 5}}}},
                {"engineroom", 0, {{{0, 0.5f, -27.5f}, {5.25f, 4.5f, 17.5f}}}},
                {"steering", 0, {{{0, 0.5f, -49}, {5.25f, 4.5f, 4}}}}});
    w.GeomMesh({{"fizika", 0, {{{0, 7, 14}, {3, 2, 8}}}}});
    // The halves' convex collision parts, which meet the ground and other ships.
    w.ConvexObject(Corners(bowHull));
    w.ConvexObject(Corners(sternHull));
    // Deck edge and keel from stern to bow, bow and stern waves, the ship's centre.
    PointList(w, "deckline", 0, {{5.25f, 5, -53}, {5.25f, 5, 0}, {5.25f, 6, 53}});
    PointList(w, "bottomline", 0, {{0, -4, -53}, {0, -4, 40}, {0, -2, 53}});
    PointList(w, "wave", 0, {{0, 4, 52}, {0, -3, 52}});
    PointList(w, "wave_stern", 0, {{0, 4, -52}, {0, -3, -52}});
    PointList(w, "orrhullam", 1, {{3, 0.5f, 48}, {3, 1.5f, 48}, {4, 0.5f, 40}});
    PointList(w, "orrhullam", 2, {{-3, 0.5f, 48}, {-3, 1.5f, 48}, {-4, 0.5f, 40}});
    PointList(w, "shipcenter", 0, {{0, 0.5f, 0}});
    // The two gun mounts on the deck's centre line (position, a point to its right, a point
    // ahead), both facing the bow: the aft gun's rest angle turns it astern.
    PointList(w, "slot", 0, {{0, 5, 38}, {1, 5, 38}, {0, 5, 39}});
    PointList(w, "slot", 1, {{0, 5, -40}, {1, 5, -40}, {0, 5, -39}});
    // The two crew figures' frames on deck (position, a point to its right, a point ahead): one by
    // the forward gun, one on the quarterdeck, both facing the bow.
    PointList(w, "emberke", 1, {{2.5f, 5, 30}, {3.5f, 5, 30}, {2.5f, 5, 31}});
    PointList(w, "emberke", 2, {{-2.5f, 5, -35}, {-1.5f, 5, -35}, {-2.5f, 5, -34}});
    // The deck traffic's walk along the starboard side, stern to bow, and three idle crew places
    // (position, a point to its right, a point ahead): by the bridge, by the funnel, on the stern.
    PointList(w, "path", 1, {{3.5f, 5, -40}, {3.5f, 5, -20}, {3.5f, 5, 0}, {3.5f, 5, 20}});
    PointList(w, "idle", 1, {{-3, 5, 20}, {-2, 5, 20}, {-3, 5, 21}});
    PointList(w, "idle", 2, {{-3, 5, -6}, {-2, 5, -6}, {-3, 5, -5}});
    PointList(w, "idle", 3, {{0, 5, -48}, {1, 5, -48}, {0, 5, -47}});
    w.End();
    // A section's nodes carry "fizika_NN" in their names: "ep_" the intact part, "roncs_" its wreck
    // (hidden until the section blows up), the others the loose parts it throws. Each section
    // hangs under the half it stands on, so that it goes with that half when the hull breaks.
    w.Hierarchy({{-1, "destroyer", {}, {}, 0, {}},
                 {0, "front", {}, {kBowHull, kBowGeometry, kBowHullPart}, 0, {}},
                 {0, "back", {}, {kSternHull, kSternGeometry, kSternHullPart}, 0, {}},
                 {1, "ep_fizika_00", {}, {kBridge, kBridgeGeometry}, 0, {}},
                 {1, "roncs_fizika_00", {}, {kBridgeWreck}, 0, {}},
                 {1, "fizika_00_1", Place(1.5f, 9.2f, 11), {kPlate}, 0, {}},
                 {1, "fizika_00_2", Place(-1.5f, 9.2f, 17), {kPlate}, 0, {}},
                 {2, "ep_fizika_01", {}, {kFunnel}, 0, {}},
                 {2, "roncs_fizika_01", {}, {kFunnelWreck}, 0, {}},
                 {2, "fizika_01_1", Place(0, 8.2f, -13), {kPlate}, 0, {}},
                 {1, "hajobelso_1", Place(0, 0, 0.3f), {kBulkhead}, 0, {}},
                 {2, "hajobelso_2", Place(0, 0, -0.3f), {kBulkhead}, 0, {}},
                 {2, "csavar_1", Place(1.5f, -3, -50), {kPropeller}, 0, {}},
                 {2, "rudder", Place(0, -3, -52), {kRudder}, 0, {}}});
    // The hull and its upperworks: the viewers frame the ship by it (the mast reaches above).
    w.BoundingBox({-6.3f, -4, -53}, {6.3f, 13, 53});
    w.Finish();
    return sink->bytes;
}

std::vector<uint8_t> BuildDestroyerGun() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    // The twin turret on its mount's origin, facing +z: a gun house with a sloped face and a
    // rounded back, its two barrels reaching ahead out of their blast bags.
    shapekit::cPartMesh mesh;
    sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(1.1f));
    shapekit::Tube(s, {0, 0.0f, 0}, {0, 0.4f, 0}, 1.9f, 1.9f, 16, true, 2.0f);
    std::array<cVector3, 8> house;
    for (int32_t i = 0; i < 8; ++i) {
        const bool top = (i & 2) != 0, front = (i & 4) != 0;
        const float x = ((i & 1) ? 1.0f : -1.0f) * (top ? 1.45f : 1.7f);
        const float z = front ? (top ? 1.2f : 2.3f) : (top ? -1.9f : -2.1f);
        house[static_cast<size_t>(i)] = {x, top ? 2.4f : 0.4f, z};
    }
    shapekit::Block(s, house, 2.0f);
    shapekit::Tube(mesh.Part(kSteelOwn, Shade(0.8f)), {-1.2f, 2.2f, -1.2f}, {1.2f, 2.2f, -1.2f}, 0.15f, 0.15f, 6,
                   true, 1.0f);
    sShapeBuilder& barrel = mesh.Part(kSteelOwn, Shade(0.55f));
    for (const float x : {-0.55f, 0.55f}) {
        shapekit::Tube(mesh.Part(kPlain, Lit(0.55f, 0.55f, 0.5f, 0.05f)), {x, 1.5f, 1.6f}, {x, 1.5f, 2.6f}, 0.3f, 0.24f,
                       8, true, 1.0f);
        shapekit::Tube(barrel, {x, 1.5f, 2.5f}, {x, 1.5f, 7.0f}, 0.14f, 0.1f, 8, true, 1.0f);
    }
    w.Mesh("Mesh", mesh.Mesh(kLitShader));
    // The muzzle between the two barrels' ends: where a shot leaves and its flash and smoke show.
    // One point, so the pair fires as the one barrel the gun's class counts.
    PointList(w, "fire", 0, {{0, 1.5f, 7.0f}});
    w.End();
    w.Hierarchy({{-1, "destroyer_gun", {}, {}, 0, {}}, {0, "destroyer_gun_mesh", {}, {0}, 0, {}}});
    w.BoundingBox({-1.9f, 0, -2.1f}, {1.9f, 2.4f, 7.0f});
    w.Finish();
    return sink->bytes;
}
