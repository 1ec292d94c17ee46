// The demo's other ships: the submarine, the carrier, the landing ship and the cargo ship, each with
// the named nodes and point lists its ship kind looks up; and the target drogue a tug drops.
#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"
#include "tools/model/ShapeKit.h"
#include "tools/model/ShipHull.h"

#include <cmath>

using namespace demopaint;

namespace {

const std::array<float, 17> kNavalGlass = Lit(0.06f, 0.08f, 0.1f, 0.8f);
const std::array<float, 17> kNavalBlack = Lit(0.07f, 0.07f, 0.07f, 0.1f);

// A fighter parked on a deck at height y, its nose towards +z, its wings folded up over its back:
// the fuselage with its cowling and canopy, the wing stubs and their raised outer panels, the tail,
// the spinner and the two gear legs, with the own side's markings on the flanks.
void ParkedPlane(shapekit::cPartMesh& mesh, float x, float y, float z) {
    const float h = y + 1.6f; // the fuselage's axis over the deck, on its gear
    sShapeBuilder& paint = mesh.Part(kPlaneOwn, Shade(0.9f));
    shapekit::Lathe(paint, {x, h, z - 4.5f}, {0, 0, 1},
                    {{0.0f, 0.0f}, {0.05f, 0.14f}, {2.0f, 0.42f}, {4.3f, 0.64f}, {6.4f, 0.72f}, {8.3f, 0.7f}}, 12, 2.0f,
                    1.12f);
    sShapeBuilder& dark = mesh.Part(kPlain, kNavalBlack);
    shapekit::Lathe(dark, {x, h, z + 3.8f}, {0, 0, 1}, {{0.0f, 0.7f}, {0.8f, 0.6f}, {1.0f, 0.25f}, {1.05f, 0.0f}}, 12,
                    1.0f, 1.12f);
    shapekit::Lathe(mesh.Part(kPlain, kNavalGlass), {x, h + 0.62f, z - 1.1f}, {0, 0, 1},
                    {{0.0f, 0.0f}, {0.4f, 0.3f}, {1.6f, 0.38f}, {2.4f, 0.3f}, {2.5f, 0.0f}}, 8, 1.0f);
    for (const float side : {-1.0f, 1.0f}) {
        // The stub to the hinge, then the outer panel standing up from it, leaning in a little.
        shapekit::Box(paint, {x + side * 1.6f, h - 0.3f, z + 0.5f}, {1.0f, 0.1f, 1.1f}, 2.0f);
        std::array<cVector3, 8> panel;
        for (int32_t i = 0; i < 8; ++i) {
            const float across = (i & 1) ? 0.09f : -0.09f;
            const bool top = (i & 2) != 0;
            const float chordHalf = top ? 0.55f : 1.0f;
            const float lean = top ? -0.35f : 0.0f;
            panel[static_cast<size_t>(i)] = {x + side * (2.55f + lean) + across, top ? h + 3.4f : h - 0.2f,
                                             z + 0.4f + ((i & 4) ? chordHalf : -chordHalf)};
        }
        shapekit::Block(paint, panel, 2.0f);
        shapekit::Tube(dark, {x + side * 1.6f, h - 0.4f, z + 1.0f}, {x + side * 1.6f, y + 0.3f, z + 1.0f}, 0.06f,
                       0.06f, 5, false, 1.0f);
        shapekit::Tube(dark, {x + side * 1.6f - 0.1f, y + 0.32f, z + 1.0f}, {x + side * 1.6f + 0.1f, y + 0.32f, z + 1.0f},
                       0.32f, 0.32f, 8, true, 1.0f);
    }
    shapekit::Box(paint, {x, h + 0.2f, z - 4.0f}, {1.8f, 0.05f, 0.45f}, 2.0f);
    shapekit::Taper(paint, x, z - 4.0f, h + 0.3f, h + 1.5f, 0.05f, 0.55f, 0.04f, 0.3f, 0.0f, -0.2f, 2.0f);
    sShapeBuilder& mark = mesh.Part(kRoundelOwn, Shade(1.0f));
    const float r = 0.42f, mz = z - 2.0f, mx = 0.62f;
    shapekit::Decal(mark, {x + mx, h - r, mz - r}, {x + mx, h - r, mz + r}, {x + mx, h + r, mz + r},
                    {x + mx, h + r, mz - r});
    shapekit::Decal(mark, {x - mx, h - r, mz + r}, {x - mx, h - r, mz - r}, {x - mx, h + r, mz - r},
                    {x - mx, h + r, mz + r});
}

template <class Build> sModelMesh NavalPart(const char* texture, std::array<float, 17> colours, Build build) {
    shapekit::cPartMesh mesh;
    build(mesh.Part(texture, colours));
    return mesh.Mesh(kLitShader);
}

// A flat deck from x0 to x1 and z0 to z1 at height y, its flight-deck texture crossing it in v and
// running along it in u (one repeat every 30 m), with the deck's steel edges below.
void FlightDeckPlate(shapekit::cPartMesh& mesh, float x0, float x1, float z0, float z1, float y, float deckHalf) {
    sShapeBuilder& s = mesh.Part(kFlightDeck, Shade(1.0f));
    const uint32_t base = s.VertexCount();
    const float corners[4][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    for (const auto& c : corners)
        s.Vertex({c[0], y, c[1]}, {0, 1, 0}, c[1] / 30.0f, (c[0] + deckHalf) / (2.0f * deckHalf));
    const auto i = [base](uint32_t k) { return static_cast<uint16_t>(base + k); };
    s.indices.insert(s.indices.end(), {i(0), i(3), i(2), i(0), i(2), i(1)});
    shapekit::Box(mesh.Part(kSteelOwn, Shade(0.8f)), {(x0 + x1) * 0.5f, y - 0.5f, (z0 + z1) * 0.5f},
                  {(x1 - x0) * 0.5f, 0.49f, (z1 - z0) * 0.5f}, 4.0f);
}

} // namespace

std::vector<uint8_t> BuildSubmarine() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex part carries its leading value.
    cModelWriter w(sink.Get(), 12);
    const std::pair<cVector3, cVector3> hullPart{{0, 0, 0}, {3.1f, 3.5f, 38}};
    w.Begin("Resource");
    // 0: the hull with the conning tower, 1: the periscope, 2: a propeller, 3: the rudder, 4: the
    // hull's convex collision part, on the root, from bow to stern.
    // One mesh for the hull and what stands on it: a node shows one mesh.
    shapekit::cPartMesh body;
    {
        // A long pressure hull, round in section, pointed astern and bluff at the bow, under the
        // flat casing the crew walks on, with its bow and stern planes.
        shapekit::cPartMesh& mesh = body;
        shapekit::Lathe(mesh.Part(kSteelOwn, Shade(0.55f)), {0, 0, -38}, {0, 0, 1},
                        {{0.0f, 0.0f}, {0.5f, 0.5f}, {8.0f, 2.2f}, {18.0f, 3.1f}, {62.0f, 3.1f}, {71.0f, 2.5f},
                         {75.0f, 1.3f}, {76.0f, 0.0f}},
                        14, 6.0f, 1.1f);
        shapekit::Taper(mesh.Part(kSteelDeck, Shade(0.8f)), 0, 0, 2.6f, 3.5f, 1.6f, 31.0f, 1.4f, 30.0f);
        sShapeBuilder& planes = mesh.Part(kSteelOwn, Shade(0.45f));
        shapekit::Box(planes, {0, 0.5f, 31.0f}, {4.6f, 0.08f, 1.0f}, 2.0f);
        shapekit::Box(planes, {0, -0.5f, -32.0f}, {4.2f, 0.08f, 1.1f}, 2.0f);
        // The deck gun ahead of the tower.
        shapekit::Tube(planes, {0, 3.5f, 15.0f}, {0, 4.3f, 15.0f}, 0.35f, 0.3f, 8, true, 1.0f);
        shapekit::Tube(planes, {0, 4.4f, 14.6f}, {0, 4.6f, 18.5f}, 0.1f, 0.08f, 6, true, 1.0f);

    }
    {
        // The tower: a streamlined fairing with the bridge's open top and its rail.
        shapekit::cPartMesh& mesh = body;
        sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(0.6f));
        shapekit::Taper(s, 0, 6.0f, 3.4f, 6.4f, 1.5f, 4.2f, 1.2f, 3.4f, 0, -0.3f);
        shapekit::Lathe(s, {0, 6.4f, 8.6f}, {0, 0, -1}, {{0.0f, 0.0f}, {0.1f, 1.0f}, {1.3f, 1.2f}}, 10, 2.0f, 0.5f);
        shapekit::Taper(s, 0, 5.5f, 6.4f, 7.2f, 1.25f, 3.2f, 1.3f, 3.3f);
        shapekit::Taper(mesh.Part(kSteelOwn, kNavalBlack), 0, 5.5f, 7.15f, 7.25f, 1.1f, 3.0f, 1.1f, 3.0f);
        shapekit::Tube(s, {0, 7.2f, 3.4f}, {0, 8.6f, 3.4f}, 0.18f, 0.15f, 6, true, 1.0f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    w.Mesh("Mesh", NavalPart(kSteelOwn, Shade(0.35f), [](sShapeBuilder& s) {
               shapekit::Tube(s, {0, 0, 0}, {0, 6.0f, 0}, 0.15f, 0.12f, 6, true, 1.0f);
               shapekit::Box(s, {0, 5.9f, 0.1f}, {0.14f, 0.12f, 0.2f}, 1.0f);
           }));
    w.Mesh("Mesh", ShipPropellerMesh(1.0f));
    w.Mesh("Mesh", ShipRudderMesh(1.0f, 0.8f));
    w.ConvexObject(Corners(hullPart));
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
    w.Hierarchy({{-1, "submarine", {}, {4}, 0, {}},
                 {0, "ep_fizika_00", {}, {0}, 0, {}},
                 {0, "periszkop", Place(0, 1, 6), {1}, 0, {}},
                 {0, "csavar_1", Place(0, -1.2f, -37.2f), {2}, 0, {}},
                 {0, "rudder", Place(0, -1.2f, -38), {3}, 0, {}}});
    w.BoundingBox({-4.6f, -4, -38}, {4.6f, 8.6f, 38});
    w.Finish();
    return sink->bytes;
}

std::vector<uint8_t> BuildLandingShip() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex part carries its leading value.
    cModelWriter w(sink.Get(), 12);
    const std::pair<cVector3, cVector3> hull{{0, 0, 0}, {6, 3, 36}};
    shiphull::sHullLines lines;
    lines.length = 72.0f;
    lines.halfBeam = 6.0f;
    lines.keel = -3.0f;
    lines.water = 0.0f;
    lines.deckMid = 3.0f;
    lines.deckBow = 3.0f;
    lines.flare = 1.0f;
    lines.flatBottom = 0.9f;
    lines.squareBow = 4.8f;
    lines.bowStart = 0.8f;
    lines.sternStart = -0.85f;
    lines.transom = 0.92f;
    lines.sternRise = 0.15f;
    lines.rake = 1.5f;
    lines.texScale = 10.0f;
    w.Begin("Resource");
    // 0: the flat-bottomed hull with its well deck and the bridge aft, 1: the bow ramp (hinged at
    // its lower edge, standing up while shut), 2: a propeller, 3: the rudder, 4: the hull's convex
    // collision part, on the root, which touches the beach when the ship runs aground.
    // One mesh for the hull and what stands on it: a node shows one mesh.
    shapekit::cPartMesh body;
    {
        shapekit::cPartMesh& mesh = body;
        // The deck's part first, then the sides': the order of the subsets in the file, made
        // explicit (inside one call's arguments each compiler picks its own).
        sShapeBuilder& deck = mesh.Part(kSteelDeck, Shade(1.0f));
        shiphull::Build(lines, -36.0f, 36.0f, mesh.Part(kHullOwn, Shade(0.95f)), deck, 24, true);
        // The well deck's high sides, open at the bow where the ramp closes it.
        sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(0.95f));
        for (const float x : {-5.6f, 5.6f})
            shapekit::Box(s, {x, 4.2f, 6.0f}, {0.3f, 1.2f, 29.5f}, 4.0f);
        shapekit::Box(s, {0, 4.2f, -23.7f}, {5.9f, 1.2f, 0.3f}, 4.0f);

    }
    {
        shapekit::cPartMesh& mesh = body;
        sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(1.05f));
        shapekit::Taper(s, 0, -29.0f, 3.0f, 7.5f, 4.5f, 5.0f, 4.2f, 4.6f);
        shapekit::Taper(s, 0, -28.5f, 7.5f, 9.3f, 3.2f, 2.2f, 3.0f, 2.0f);
        shapekit::Taper(mesh.Part(kPlain, kNavalGlass), 0, -28.5f, 8.3f, 8.9f, 3.22f, 2.22f, 3.16f, 2.16f);
        shapekit::Tube(mesh.Part(kSteelOwn, Shade(0.8f)), {0, 9.3f, -29.0f}, {0, 15.0f, -29.2f}, 0.15f, 0.08f, 6,
                       false);
        shapekit::Lathe(mesh.Part(kSteelOwn, kNavalBlack), {0, 7.5f, -32.0f}, {0, 1, 0},
                        {{0.0f, 0.8f}, {2.5f, 0.8f}, {2.5f, 0.0f}}, 10, 2.0f, 1.3f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    w.Mesh("Mesh", NavalPart(kSteelOwn, Shade(0.85f), [](sShapeBuilder& s) {
               shapekit::Box(s, {0, 2.5f, 0.2f}, {4.8f, 2.5f, 0.2f}, 2.0f);
               for (const float x : {-3.0f, -1.0f, 1.0f, 3.0f})
                   shapekit::Box(s, {x, 2.5f, 0.45f}, {0.1f, 2.4f, 0.08f}, 1.0f);
           }));
    w.Mesh("Mesh", ShipPropellerMesh(0.8f));
    w.Mesh("Mesh", ShipRudderMesh(1.0f, 0.8f));
    w.ConvexObject(Corners(hull));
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
    w.Hierarchy({{-1, "landingship", {}, {4}, 0, {}},
                 {0, "ep_fizika_00", {}, {0}, 0, {}},
                 {0, "rampa1", Place(0, -1, 36), {1}, 0, {}},
                 {0, "csavar_1", Place(0, -2.2f, -34.5f), {2}, 0, {}},
                 {0, "rudder", Place(0, -2.0f, -35.5f), {3}, 0, {}}});
    w.BoundingBox({-6, -3, -37}, {6, 15, 37});
    w.Finish();
    return sink->bytes;
}

std::vector<uint8_t> BuildCarrier() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex part carries its leading value.
    cModelWriter w(sink.Get(), 12);
    const std::pair<cVector3, cVector3> hull{{0, 0, 0}, {12, 6, 100}};
    shiphull::sHullLines lines;
    lines.length = 200.0f;
    lines.halfBeam = 12.0f;
    lines.keel = -6.0f;
    lines.water = 0.0f;
    lines.deckMid = 6.0f;
    lines.deckBow = 7.5f;
    lines.flare = 1.2f;
    lines.sheerFrom = 0.7f;
    lines.rake = 9.0f;
    lines.transom = 0.8f;
    lines.sternRise = 0.4f;
    lines.texScale = 14.0f;
    w.Begin("Resource");
    // 0: the hull with its hangar deck, the flight deck with a gap over the elevator and the
    // island, 1: the elevator platform, 2: a propeller, 3: the rudder, 4: the hull's convex
    // collision part, on the root.
    // One mesh for the hull and what stands on it: a node shows one mesh.
    shapekit::cPartMesh body;
    {
        shapekit::cPartMesh& mesh = body;
        sShapeBuilder& deck = mesh.Part(kSteelDeck, Shade(1.0f));
        shiphull::Build(lines, -100.0f, 100.0f, mesh.Part(kHullOwn, Shade(0.95f)), deck, 40);
        // The hangar's sides, their openings and the flight deck's supports fore and aft.
        sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(0.95f));
        shapekit::Taper(s, 0, -5.0f, 5.8f, 11.0f, 11.8f, 84.0f, 12.4f, 86.0f);
        sShapeBuilder& dark = mesh.Part(kPlain, kNavalBlack);
        for (int32_t k = 0; k < 6; ++k)
            for (const float x : {-12.45f, 12.45f})
                shapekit::Box(dark, {x, 8.8f, -60.0f + 24.0f * static_cast<float>(k)}, {0.05f, 1.2f, 5.0f}, 2.0f);
        for (const float z : {-95.0f, 90.0f})
            for (const float x : {-8.0f, 8.0f})
                shapekit::Tube(s, {x, 6.0f, z}, {x, 11.0f, z}, 0.5f, 0.5f, 8, false);
        // Flak galleries along the deck edges.
        for (const float z : {-70.0f, -30.0f, 30.0f, 70.0f})
            for (const float x : {-14.5f, 14.5f}) {
                shapekit::Box(s, {x, 10.4f, z}, {1.4f, 0.15f, 6.0f}, 2.0f);
                shapekit::Tube(dark, {x, 10.6f, z}, {x, 12.0f, z + 2.0f}, 0.08f, 0.08f, 5, false);
            }

    }
    {
        // The flight deck from stern to bow, its gap over the forward elevator.
        shapekit::cPartMesh& mesh = body;
        FlightDeckPlate(mesh, -15.0f, 15.0f, -105.0f, 60.0f, 12.0f, 15.0f);
        FlightDeckPlate(mesh, -15.0f, 15.0f, 72.0f, 102.0f, 12.0f, 15.0f);
        FlightDeckPlate(mesh, -15.0f, -6.0f, 60.0f, 72.0f, 12.0f, 15.0f);
        FlightDeckPlate(mesh, 6.0f, 15.0f, 60.0f, 72.0f, 12.0f, 15.0f);
        // The deck park amidships, aft of the island: fighters with their wings folded in two rows
        // by the deck's edges, clear of the landing run down the middle to the elevator.
        for (const float z : {-44.0f, -31.0f, -18.0f})
            ParkedPlane(mesh, 9.5f, 12.0f, z);
        for (const float z : {-38.0f, -25.0f})
            ParkedPlane(mesh, -9.5f, 12.0f, z);
    }
    {
        // The island on the starboard edge: its house, bridge, funnel and mast.
        shapekit::cPartMesh& mesh = body;
        sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(1.05f));
        shapekit::Taper(s, 13.0f, 10.0f, 12.0f, 19.0f, 2.0f, 12.0f, 1.8f, 10.0f);
        shapekit::Taper(s, 13.0f, 12.0f, 19.0f, 22.0f, 2.2f, 5.0f, 2.0f, 4.5f);
        shapekit::Taper(mesh.Part(kPlain, kNavalGlass), 13.0f, 12.0f, 20.6f, 21.4f, 2.22f, 5.02f, 2.15f, 4.85f);
        shapekit::Taper(s, 13.0f, 2.0f, 19.0f, 25.0f, 1.8f, 4.0f, 1.6f, 3.5f, 0.3f, -1.5f);
        shapekit::Taper(mesh.Part(kSteelOwn, kNavalBlack), 13.3f, 0.5f, 25.0f, 25.3f, 1.6f, 3.5f, 1.5f, 3.3f);
        shapekit::Tube(mesh.Part(kSteelOwn, Shade(0.8f)), {13.0f, 22.0f, 14.0f}, {13.0f, 32.0f, 13.5f}, 0.3f, 0.12f,
                       6, false);
        shapekit::Tube(mesh.Part(kSteelOwn, Shade(0.8f)), {11.0f, 29.0f, 13.6f}, {15.0f, 29.0f, 13.6f}, 0.08f, 0.08f,
                       5, false);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    {
        shapekit::cPartMesh mesh;
        FlightDeckPlate(mesh, -6.0f, 6.0f, -6.0f, 6.0f, 0.0f, 15.0f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    w.Mesh("Mesh", ShipPropellerMesh(1.5f));
    w.Mesh("Mesh", ShipRudderMesh(2.0f, 1.5f));
    w.ConvexObject(Corners(hull));
    PointList(w, "deckline", 0, {{12, 6, -100}, {12, 6, 0}, {12, 6.5f, 100}});
    PointList(w, "bottomline", 0, {{0, -6, -100}, {0, -6, 80}, {0, -4, 100}});
    PointList(w, "wave", 0, {{0, 5, 99}, {0, -5, 99}});
    PointList(w, "wave_stern", 0, {{0, 5, -99}, {0, -5, -99}});
    PointList(w, "shipcenter", 0, {{0, 0, 0}});
    // The runway runs the length of the flight deck; planes leave the elevator forward, where the
    // landing roll ends.
    // The light flak's mount (platform 0) on the island's bridge roof, facing ahead: its origin,
    // a point to its right and one ahead. Without it the mount and its gun camera sat at the
    // ship's origin inside the hull.
    PointList(w, "slot", 0, {{13, 22, 9}, {14, 22, 9}, {13, 22, 10}});
    PointList(w, "runwaycenter", 0, {{0, 12, 0}});
    PointList(w, "liftexitpoint", 0, {{0, 12, 66}});
    w.End();
    w.Hierarchy({{-1, "carrier", {}, {4}, 0, {}},
                 {0, "ep_fizika_00", {}, {0}, 0, {}},
                 {0, "elevator_2", Place(0, 12, 66), {1}, 0, {}},
                 {0, "csavar_1", Place(2, -4, -95), {2}, 0, {}},
                 {0, "rudder", Place(0, -3.5f, -98), {3}, 0, {}}});
    w.BoundingBox({-16, -6, -105}, {16, 32, 105});
    w.Finish();
    return sink->bytes;
}

std::vector<uint8_t> BuildCargoShip() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    // Version 12: the convex part carries its leading value.
    cModelWriter w(sink.Get(), 12);
    const std::pair<cVector3, cVector3> hull{{0, 0, 0}, {8, 5, 60}};
    shiphull::sHullLines lines;
    lines.length = 120.0f;
    lines.halfBeam = 8.0f;
    lines.keel = -5.0f;
    lines.water = 0.0f;
    lines.deckMid = 5.0f;
    lines.deckBow = 7.0f;
    lines.flare = 1.05f;
    lines.flatBottom = 0.6f;
    lines.bowStart = 0.5f;
    lines.sternStart = -0.7f;
    lines.transom = 0.75f;
    lines.sternRise = 0.3f;
    lines.rake = 3.0f;
    lines.texScale = 12.0f;
    w.Begin("Resource");
    // 0: the full-bodied hull with its three hatches, the derricks between them and the
    // superstructure with the funnel aft, 1: a propeller, 2: the rudder, 3: the hull's convex
    // collision part, on the root.
    // One mesh for the hull and what stands on it: a node shows one mesh.
    shapekit::cPartMesh body;
    {
        shapekit::cPartMesh& mesh = body;
        // The deck's part first, then the sides': the order of the subsets in the file, made
        // explicit (inside one call's arguments each compiler picks its own).
        sShapeBuilder& deck = mesh.Part(kDeck, Shade(0.9f));
        shiphull::Build(lines, -60.0f, 60.0f, mesh.Part(kHullOwn, Shade(0.7f)), deck, 28, true);
        // The hatch coamings with their covers, fore and aft of the derrick posts.
        sShapeBuilder& hatch = mesh.Part(kSteelOwn, Shade(0.6f));
        for (const float z : {34.0f, 14.0f, -12.0f})
            shapekit::Box(hatch, {0, 5.6f, z}, {4.5f, 0.6f, 7.0f}, 4.0f);
        // The derrick posts between the hatches, each with its boom slung fore and aft.
        sShapeBuilder& rig = mesh.Part(kSteelOwn, Shade(0.45f));
        for (const float z : {24.0f, 2.0f}) {
            shapekit::Tube(rig, {0, 5.0f, z}, {0, 17.0f, z}, 0.35f, 0.25f, 8, true, 1.0f);
            shapekit::Tube(rig, {0, 7.0f, z + 0.5f}, {0, 13.0f, z + 9.0f}, 0.15f, 0.1f, 6, true, 1.0f);
            shapekit::Tube(rig, {0, 7.0f, z - 0.5f}, {0, 13.0f, z - 9.0f}, 0.15f, 0.1f, 6, true, 1.0f);
        }
    }
    {
        // The bridge house aft with its glazing, and the funnel behind it.
        shapekit::cPartMesh& mesh = body;
        sShapeBuilder& s = mesh.Part(kSteelOwn, Shade(1.05f));
        shapekit::Taper(s, 0, -34.0f, 5.0f, 10.0f, 7.0f, 7.0f, 6.5f, 6.5f);
        shapekit::Taper(s, 0, -32.0f, 10.0f, 13.5f, 5.0f, 4.0f, 4.8f, 3.8f);
        shapekit::Taper(mesh.Part(kPlain, kNavalGlass), 0, -32.0f, 12.2f, 13.0f, 5.02f, 4.02f, 4.96f, 3.96f);
        shapekit::Lathe(mesh.Part(kSteelOwn, kNavalBlack), {0, 13.5f, -38.0f}, {0, 1, 0},
                        {{0.0f, 1.6f}, {5.0f, 1.5f}, {5.0f, 0.0f}}, 12, 2.0f, 1.3f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    w.Mesh("Mesh", ShipPropellerMesh(1.6f));
    w.Mesh("Mesh", ShipRudderMesh(2.0f, 1.4f));
    w.ConvexObject(Corners(hull));
    PointList(w, "deckline", 0, {{8, 5, -60}, {8, 5, 0}, {8, 7, 60}});
    PointList(w, "bottomline", 0, {{0, -4, -60}, {0, -5, 0}, {0, -4, 60}});
    PointList(w, "wave", 0, {{0, 3, 60}, {0, -3, 60}});
    PointList(w, "wave_stern", 0, {{0, 3, -60}, {0, -3, -60}});
    PointList(w, "shipcenter", 0, {{0, 0, 0}});
    // The depth-charge thrower on the poop (platform 0): its mount faces ahead, and its platform
    // turns it astern.
    PointList(w, "slot", 0, {{0, 5, -52}, {1, 5, -52}, {0, 5, -51}});
    w.End();
    // The hull stands as section 0's intact part ("ep_").
    w.Hierarchy({{-1, "cargoship", {}, {3}, 0, {}},
                 {0, "ep_fizika_00", {}, {0}, 0, {}},
                 {0, "csavar_1", Place(0, -3.2f, -57.5f), {1}, 0, {}},
                 {0, "rudder", Place(0, -2.8f, -59.0f), {2}, 0, {}}});
    w.BoundingBox({-8.4f, -5, -61}, {8.4f, 18.5f, 61});
    w.Finish();
    return sink->bytes;
}

std::vector<uint8_t> BuildTargetDrogue() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 7);
    w.Begin("Resource");
    // 0: the drogue, a striped cloth sleeve on its ring, 1: the canopy with its lines, 2: the
    // canopy's opening (its "default" group), which the drogue poses as its parachute opens.
    w.Mesh("Mesh", NavalPart(kPlain, Lit(0.95f, 0.45f, 0.1f, 0.1f), [](sShapeBuilder& s) {
               shapekit::Lathe(s, {0, -0.5f, 0}, {0, -1, 0},
                               {{0.0f, 0.6f}, {1.0f, 0.55f}, {3.0f, 0.35f}, {4.0f, 0.15f}, {4.05f, 0.0f}}, 10, 2.0f);
               shapekit::Tube(s, {0, -0.5f, 0}, {0, -0.3f, 0}, 0.65f, 0.65f, 10, true, 1.0f);
           }));
    w.Mesh("Mesh", NavalPart(kPlain, Lit(0.92f, 0.92f, 0.88f, 0.1f), [](sShapeBuilder& s) {
               shapekit::Lathe(s, {0, 6.0f, 0}, {0, -1, 0}, {{0.0f, 0.0f}, {0.6f, 2.4f}, {1.6f, 3.6f}, {1.7f, 0.0f}},
                               14, 2.0f);
               for (const float angle : {0.0f, 1.5708f, 3.1416f, 4.7124f})
                   shapekit::Tube(s, {0, 0, 0}, {3.4f * std::cos(angle), 4.4f, 3.4f * std::sin(angle)}, 0.03f, 0.03f, 4,
                                  false, 1.0f);
           }));
    // The canopy unfolds from a bundle over the drogue to its full width in one second.
    w.Animation({{"default",
                  {{"Scale.X", 1, 1, {{3, 0.1f, 0.0f}, {3, 1.0f, 1.0f}}},
                   {"Scale.Y", 1, 1, {{3, 0.3f, 0.0f}, {3, 1.0f, 1.0f}}},
                   {"Scale.Z", 1, 1, {{3, 0.1f, 0.0f}, {3, 1.0f, 1.0f}}}}}});
    w.End();
    w.Hierarchy({{-1, "targetdrogue", {}, {}, 0, {}},
                 {0, "drogue", {}, {0}, 0, {}},
                 {0, "canopy", {}, {1, 2}, 0, {}}});
    w.BoundingBox({-3.6f, -4.6f, -3.6f}, {3.6f, 6.0f, 3.6f});
    w.Finish();
    return sink->bytes;
}

std::vector<uint8_t> BuildDepthChargeThrower() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    // A mortar standing on its deck plate: the charge's arbor stands in its mouth ("fire" 0),
    // where the loaded charge sits.
    w.Mesh("Mesh", NavalPart(kSteelOwn, Shade(0.5f), [](sShapeBuilder& s) {
               shapekit::Box(s, {0, 0.05f, 0}, {0.6f, 0.05f, 0.6f}, 1.0f);
               shapekit::Tube(s, {0, 0.1f, 0}, {0, 1.0f, 0}, 0.2f, 0.18f, 10, true, 1.0f);
               shapekit::Tube(s, {0, 1.0f, 0}, {0, 1.25f, 0}, 0.06f, 0.06f, 6, true, 1.0f);
           }));
    PointList(w, "fire", 0, {{0, 1.25f, 0}});
    w.End();
    w.Hierarchy({{-1, "depthcharge_thrower", {}, {}, 0, {}}, {0, "thrower", {}, {0}, 0, {}}});
    w.BoundingBox({-0.6f, 0, -0.6f}, {0.6f, 1.3f, 0.6f});
    w.Finish();
    return sink->bytes;
}

std::vector<uint8_t> BuildLoadedDepthCharge() {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    // A drum on its side across the arbor, centred on the point it is put at.
    w.Mesh("Mesh", NavalPart(kPlain, Lit(0.2f, 0.22f, 0.2f, 0.4f), [](sShapeBuilder& s) {
               shapekit::Tube(s, {-0.32f, 0, 0}, {0.32f, 0, 0}, 0.28f, 0.28f, 12, true, 1.0f);
           }));
    w.End();
    w.Hierarchy({{-1, "depthcharge", {}, {}, 0, {}}, {0, "charge", {}, {0}, 0, {}}});
    w.BoundingBox({-0.32f, -0.28f, -0.28f}, {0.32f, 0.28f, 0.28f});
    w.Finish();
    return sink->bytes;
}
