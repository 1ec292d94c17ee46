// The demo's planes: the single-engined carrier planes (fighter, torpedo bomber, dive bomber) on
// one airframe, and the twin-engined transport. Each has a rounded fuselage with its cockpit
// canopy, tapered wings with dihedral and the side's markings, tail surfaces, a propeller (still
// blades and the blurred disc the rotor shows turning) and a landing gear. The canopy seen from
// outside is the node "kulsocockpit"; the pilot's view from inside, "belsocockpit", is a frame, an
// instrument panel and a reflector gun sight about the eye point, hidden until the player flies
// from the cockpit.
#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"
#include "tools/model/ShapeKit.h"

#include <cmath>

using namespace demopaint;

namespace {

const std::array<float, 17> kCanopy = Lit(0.32f, 0.42f, 0.5f, 0.9f);
const std::array<float, 17> kMetalDark = Lit(0.16f, 0.16f, 0.17f, 0.4f);
const std::array<float, 17> kTyre = Lit(0.08f, 0.08f, 0.08f, 0.05f);

enum class PlaneLoad { kNone, kTorpedo, kBomb };

// A wing in its node's frame: from the root (x = 0) out to `span`, leading edge ahead (+z),
// rising by `dihedral` a metre outwards. zSign -1 builds the left wing, whose node is the right
// one's frame turned half round about the vertical: its chord is reversed in z.
struct sWingShape {
    float span, rootLead, rootTrail, tipLead, tipTrail, rootThick, tipThick, dihedral;
};

cVector3 WingPoint(const sWingShape& w, float x, float z, float y, float zSign) {
    return {x, y + w.dihedral * x, z * zSign};
}

void Wing(shapekit::cPartMesh& mesh, const sWingShape& w, float zSign, bool enemy) {
    sShapeBuilder& s = mesh.Part(enemy ? kPlaneEnemy : kPlaneOwn, Shade(1.0f));
    std::array<cVector3, 8> c;
    for (int32_t i = 0; i < 8; ++i) {
        const bool tip = (i & 1) != 0, top = (i & 2) != 0, lead = (i & 4) != 0;
        const float x = tip ? w.span : 0.0f;
        const float z = lead ? (tip ? w.tipLead : w.rootLead) : (tip ? w.tipTrail : w.rootTrail);
        const float thick = (tip ? w.tipThick : w.rootThick) * (lead ? 1.0f : 0.35f);
        c[static_cast<size_t>(i)] = WingPoint(w, x, z, top ? thick : -thick * 0.6f, zSign);
    }
    shapekit::Block(s, c, 2.0f);
    // The marking on the wing's upper face near the tip, a hand's breadth above the paint.
    const float x0 = w.span * 0.62f, x1 = w.span * 0.88f, mid = (x0 + x1) * 0.5f, half = (x1 - x0) * 0.5f;
    const float lead = w.rootLead + (w.tipLead - w.rootLead) * mid / w.span;
    const float trail = w.rootTrail + (w.tipTrail - w.rootTrail) * mid / w.span;
    const float zc = (lead + trail) * 0.5f;
    const float thick = w.rootThick + (w.tipThick - w.rootThick) * mid / w.span;
    const float y = thick * 0.7f + 0.02f;
    sShapeBuilder& mark = mesh.Part(enemy ? kRoundelEnemy : kRoundelOwn, Shade(1.0f));
    const cVector3 a = WingPoint(w, mid - half, zc - half, y, zSign), b = WingPoint(w, mid + half, zc - half, y, zSign);
    const cVector3 cc = WingPoint(w, mid + half, zc + half, y, zSign),
                   d = WingPoint(w, mid - half, zc + half, y, zSign);
    if (zSign > 0)
        shapekit::Decal(mark, d, cc, b, a);
    else
        shapekit::Decal(mark, a, b, cc, d);
}

// A horizontal tail of two tapered halves about the node, or a fin's blade (vertical).
void TailPlane(sShapeBuilder& s, float span, float rootChord, float tipChord, float thick) {
    for (const float side : {-1.0f, 1.0f}) {
        std::array<cVector3, 8> c;
        for (int32_t i = 0; i < 8; ++i) {
            const bool tip = (i & 1) != 0, top = (i & 2) != 0, lead = (i & 4) != 0;
            const float chord = tip ? tipChord : rootChord;
            c[static_cast<size_t>(i)] = {side * (tip ? span : 0.0f), top ? thick : -thick,
                                         lead ? chord * 0.5f : -chord * 0.5f};
        }
        shapekit::Block(s, c, 2.0f);
    }
}

void Fin(sShapeBuilder& s, float y0, float height, float z0, float rootChord, float tipChord, float thick) {
    std::array<cVector3, 8> c;
    for (int32_t i = 0; i < 8; ++i) {
        const bool top = (i & 2) != 0, side = (i & 1) != 0, lead = (i & 4) != 0;
        const float chord = top ? tipChord : rootChord;
        c[static_cast<size_t>(i)] = {side ? thick : -thick, top ? y0 + height : y0, z0 + (lead ? 0.0f : -chord)};
    }
    shapekit::Block(s, c, 2.0f);
}

// Three still blades about the hub, and the spinner.
sModelMesh Blades(float radius, int32_t count) {
    shapekit::cPartMesh mesh;
    sShapeBuilder& s = mesh.Part(kPlain, kMetalDark);
    for (int32_t blade = 0; blade < count; ++blade) {
        const float a = 6.2831853f * static_cast<float>(blade) / static_cast<float>(count) + 0.3f;
        const cVector3 out{std::cos(a), std::sin(a), 0}, across{-std::sin(a), std::cos(a), 0};
        std::array<cVector3, 8> c;
        for (int32_t i = 0; i < 8; ++i) {
            const bool tip = (i & 4) != 0;
            const float width = tip ? 0.08f : 0.13f;
            const float side = (i & 1) ? 1.0f : -1.0f;
            c[static_cast<size_t>(i)] = out * (tip ? radius : 0.15f) + across * (side * width) +
                                        cVector3{0, 0, (i & 2) ? 0.03f + side * 0.05f : -0.03f + side * 0.05f};
        }
        shapekit::Block(s, c, 1.0f);
    }
    shapekit::Lathe(mesh.Part(kPlain, Lit(0.7f, 0.7f, 0.72f, 0.7f)), {0, 0, -0.1f}, {0, 0, 1},
                    {{0.0f, 0.25f}, {0.3f, 0.2f}, {0.5f, 0.0f}}, 10, 1.0f);
    return mesh.Mesh(kLitShader);
}

// The turning propeller's blur: a thin grey disc.
sModelMesh Disc(float radius) {
    shapekit::cPartMesh mesh;
    shapekit::Lathe(mesh.Part(kPlain, Lit(0.55f, 0.55f, 0.55f, 0.0f)), {0, 0, -0.01f}, {0, 0, 1},
                    {{0.0f, 0.0f}, {0.0f, radius}, {0.02f, radius}, {0.02f, 0.0f}}, 20, 1.0f);
    return mesh.Mesh(kLitShader);
}

// A gear leg hanging from its node with the wheel at its foot.
sModelMesh GearLeg(float length, float wheel) {
    shapekit::cPartMesh mesh;
    shapekit::Tube(mesh.Part(kPlain, kMetalDark), {0, 0, 0}, {0, -length, 0}, 0.07f, 0.06f, 6, false);
    shapekit::Lathe(mesh.Part(kPlain, kTyre), {-0.1f, -length - wheel * 0.4f, 0}, {1, 0, 0},
                    {{0.0f, 0.0f}, {0.0f, wheel}, {0.2f, wheel}, {0.2f, 0.0f}}, 12, 1.0f);
    return mesh.Mesh(kLitShader);
}

// The pilot's surroundings about the eye point (the model's "cockpitview" point): the canopy's
// frame, the instrument panel with its dials under the coaming and the reflector sight on top of
// it, whose cross stands on the eye's line ahead. Everything keeps more than the cockpit camera's
// near plane (0.1 m) from the eye and stays well inside its far plane (10 m). `width` is the
// half width of the cockpit at the sills.
} // namespace

sModelMesh BuildInnerCockpit(const cVector3& eye, float width) {
    shapekit::cPartMesh mesh;
    const auto at = [&eye](float x, float y, float z) { return cVector3{eye.x + x, eye.y + y, eye.z + z}; };
    const std::array<float, 17> frame = Lit(0.24f, 0.26f, 0.24f, 0.2f);
    sShapeBuilder& bars = mesh.Part(kPlain, frame);
    for (const float side : {-1.0f, 1.0f}) {
        // The sill along the side, the windscreen post, the canopy's top rail and its rear bow.
        shapekit::Box(bars, at(side * width, -0.3f, 0.2f), {0.03f, 0.03f, 0.9f}, 1.0f);
        shapekit::Tube(bars, at(side * (width - 0.04f), -0.22f, 0.95f), at(side * 0.16f, 0.22f, 0.85f), 0.018f, 0.018f,
                       6, true, 1.0f);
        shapekit::Tube(bars, at(side * 0.16f, 0.22f, 0.85f), at(side * 0.2f, 0.2f, -0.5f), 0.016f, 0.016f, 6, true,
                       1.0f);
        shapekit::Tube(bars, at(side * (width - 0.04f), -0.22f, -0.5f), at(side * 0.2f, 0.2f, -0.5f), 0.018f, 0.018f, 6,
                       true, 1.0f);
    }
    shapekit::Tube(bars, at(-0.16f, 0.22f, 0.85f), at(0.16f, 0.22f, 0.85f), 0.016f, 0.016f, 6, true, 1.0f);
    // The panel across the cockpit below the line of sight, its padded coaming on top.
    shapekit::Box(mesh.Part(kPlain, Lit(0.1f, 0.1f, 0.11f, 0.1f)), at(0, -0.21f, 0.85f), {width - 0.04f, 0.1f, 0.03f},
                  1.0f);
    shapekit::Box(mesh.Part(kPlain, Lit(0.2f, 0.15f, 0.1f, 0.05f)), at(0, -0.1f, 0.82f), {width - 0.02f, 0.015f, 0.08f},
                  1.0f);
    // Four dials facing the pilot, each with its needle.
    sShapeBuilder& dials = mesh.Part(kPlain, Lit(0.86f, 0.83f, 0.72f, 0.3f));
    sShapeBuilder& needles = mesh.Part(kPlain, Lit(0.05f, 0.05f, 0.05f, 0.1f));
    for (const float x : {-0.22f, -0.08f, 0.08f, 0.22f}) {
        const float dx = x * width / 0.4f;
        shapekit::Lathe(dials, at(dx, -0.21f, 0.815f), {0, 0, -1},
                        {{0.0f, 0.0f}, {0.0f, 0.05f}, {0.008f, 0.05f}, {0.008f, 0.0f}}, 12, 1.0f);
        shapekit::Box(needles, at(dx + 0.012f, -0.2f, 0.805f), {0.02f, 0.003f, 0.002f}, 1.0f);
    }
    // The reflector sight: its post on the coaming, the frame of its glass (the glass itself
    // leaves the view clear), and the glowing cross with four pips centred on the eye's line.
    sShapeBuilder& sight = mesh.Part(kPlain, kMetalDark);
    shapekit::Box(sight, at(0, -0.07f, 0.86f), {0.015f, 0.025f, 0.015f}, 1.0f);
    for (const float side : {-1.0f, 1.0f}) {
        shapekit::Box(sight, at(side * 0.045f, 0, 0.875f), {0.003f, 0.048f, 0.003f}, 1.0f);
        shapekit::Box(sight, at(0, side * 0.045f, 0.875f), {0.048f, 0.003f, 0.003f}, 1.0f);
    }
    sShapeBuilder& cross = mesh.Part(kPlain, Lit(1.0f, 0.45f, 0.1f, 0.0f));
    shapekit::Box(cross, at(0, 0, 0.868f), {0.03f, 0.0015f, 0.001f}, 1.0f);
    shapekit::Box(cross, at(0, 0, 0.868f), {0.0015f, 0.03f, 0.001f}, 1.0f);
    for (const auto& pip : {cVector3{0.02f, 0.02f, 0}, cVector3{-0.02f, 0.02f, 0}, cVector3{0.02f, -0.02f, 0},
                            cVector3{-0.02f, -0.02f, 0}})
        shapekit::Box(cross, at(pip.x, pip.y, 0.868f), {0.0025f, 0.0025f, 0.001f}, 1.0f);
    return mesh.Mesh(kLitShader);
}

namespace {

template <class Build> sModelMesh PlanePart(const char* texture, std::array<float, 17> colours, Build build) {
    shapekit::cPartMesh mesh;
    build(mesh.Part(texture, colours));
    return mesh.Mesh(kLitShader);
}

// The side's marking on both flanks of a fuselage at z, its centre at height y and half width r.
void FlankMarkings(shapekit::cPartMesh& mesh, bool enemy, float x, float y, float z, float r) {
    sShapeBuilder& mark = mesh.Part(enemy ? kRoundelEnemy : kRoundelOwn, Shade(1.0f));
    shapekit::Decal(mark, {x, y - r, z - r}, {x, y - r, z + r}, {x, y + r, z + r}, {x, y + r, z - r});
    shapekit::Decal(mark, {-x, y - r, z + r}, {-x, y - r, z - r}, {-x, y + r, z - r}, {-x, y + r, z + r});
}

std::vector<uint8_t> BuildCarrierPlane(const char* rootName, bool enemy, float tone, PlaneLoad load) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    const char* paint = enemy ? kPlaneEnemy : kPlaneOwn;
    // Model animation frames run at 30 a second: the gear comes down over frames 0..20, the wings
    // fold over frames 20..40 (the class's "PartAnims").
    constexpr float kGearDown = 20.0f / 30.0f, kWingsFolded = 40.0f / 30.0f;
    enum {
        kFuselage,
        kWing,
        kAileron,
        kTail,
        kRudder,
        kBlades,
        kDisc,
        kGearLeg,
        kLeftWingAnim,
        kRightWingAnim,
        kLeftGearAnim,
        kRightGearAnim,
    };
    const sWingShape wing{5.4f, 1.3f, -0.8f, 0.45f, -0.65f, 0.16f, 0.06f, 0.1f};
    w.Begin("Resource");
    {
        // The fuselage from the tail (z = -4.5) to the cowling's lip (4.6), a little taller than
        // wide, with the engine's dark cowling and the fin (the canopy is the outer cockpit's).
        shapekit::cPartMesh mesh;
        shapekit::Lathe(mesh.Part(paint, Shade(tone)), {0, 0, -4.5f}, {0, 0, 1},
                        {{0.0f, 0.0f}, {0.05f, 0.14f}, {2.0f, 0.42f}, {4.3f, 0.64f}, {6.4f, 0.72f}, {8.3f, 0.7f}}, 14,
                        2.0f, 1.12f);
        shapekit::Lathe(mesh.Part(kPlain, kMetalDark), {0, 0, 3.8f}, {0, 0, 1},
                        {{0.0f, 0.7f}, {0.6f, 0.72f}, {0.8f, 0.6f}, {0.8f, 0.3f}, {0.75f, 0.0f}}, 14, 1.0f, 1.12f);
        Fin(mesh.Part(paint, Shade(tone)), 0.35f, 1.2f, -3.4f, 1.0f, 0.5f, 0.05f);
        FlankMarkings(mesh, enemy, 0.62f, 0.05f, -2.0f, 0.42f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    {
        shapekit::cPartMesh mesh;
        Wing(mesh, wing, 1.0f, enemy);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    w.Mesh("Mesh", PlanePart(paint, Shade(tone * 0.85f), [](sShapeBuilder& s) {
               shapekit::Box(s, {0, 0, 0}, {1.0f, 0.04f, 0.16f}, 2.0f);
           }));
    w.Mesh("Mesh", PlanePart(paint, Shade(tone), [](sShapeBuilder& s) { TailPlane(s, 1.8f, 1.0f, 0.5f, 0.05f); }));
    w.Mesh("Mesh", PlanePart(paint, Shade(tone * 0.9f),
                             [](sShapeBuilder& s) { Fin(s, -0.15f, 1.25f, 0.0f, 0.55f, 0.35f, 0.045f); }));
    w.Mesh("Mesh", Blades(1.3f, 3));
    w.Mesh("Mesh", Disc(1.3f));
    w.Mesh("Mesh", GearLeg(1.0f, 0.32f));
    // The wings fold up about their hinges; the legs swing down from the wings' undersides.
    w.Animation({{"default", {{"Rotation.B", 1, 1, {{3, 0.0f, kGearDown}, {3, 1.4f, kWingsFolded}}}}}});
    w.Animation({{"default", {{"Rotation.B", 1, 1, {{3, 0.0f, kGearDown}, {3, -1.4f, kWingsFolded}}}}}});
    w.Animation({{"default", {{"Rotation.B", 1, 1, {{3, -1.5f, 0.0f}, {3, 0.0f, kGearDown}}}}}});
    w.Animation({{"default", {{"Rotation.B", 1, 1, {{3, 1.5f, 0.0f}, {3, 0.0f, kGearDown}}}}}});
    // The torpedo (a long slim case with its tail fins) or the bomb (a short fat one) under the
    // fuselage.
    if (load == PlaneLoad::kTorpedo)
        w.Mesh("Mesh", PlanePart(kPlain, Lit(0.35f, 0.36f, 0.34f, 0.6f), [](sShapeBuilder& s) {
                   shapekit::Lathe(
                       s, {0, 0, -2.6f}, {0, 0, 1},
                       {{0.0f, 0.0f}, {0.3f, 0.12f}, {1.2f, 0.26f}, {4.6f, 0.27f}, {5.1f, 0.18f}, {5.2f, 0.0f}}, 10,
                       2.0f);
                   shapekit::Box(s, {0, 0, -2.4f}, {0.42f, 0.02f, 0.2f}, 1.0f);
                   shapekit::Box(s, {0, 0, -2.4f}, {0.02f, 0.42f, 0.2f}, 1.0f);
               }));
    else if (load == PlaneLoad::kBomb)
        w.Mesh("Mesh", PlanePart(kPlain, Lit(0.3f, 0.32f, 0.26f, 0.4f), [](sShapeBuilder& s) {
                   shapekit::Lathe(s, {0, 0, -0.9f}, {0, 0, 1},
                                   {{0.0f, 0.1f}, {0.4f, 0.22f}, {1.2f, 0.3f}, {1.6f, 0.25f}, {1.8f, 0.0f}}, 10, 1.0f);
                   shapekit::Box(s, {0, 0, -0.8f}, {0.34f, 0.02f, 0.15f}, 1.0f);
                   shapekit::Box(s, {0, 0, -0.8f}, {0.02f, 0.34f, 0.15f}, 1.0f);
               }));
    const int32_t leftWingMesh = kRightGearAnim + (load != PlaneLoad::kNone ? 2 : 1);
    {
        shapekit::cPartMesh mesh;
        Wing(mesh, wing, -1.0f, enemy);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    // The canopy over the cockpit, seen from outside, and the pilot's view from inside.
    const cVector3 eye{0, 1.1f, -0.4f};
    w.Mesh("Mesh", PlanePart(kPlain, kCanopy, [](sShapeBuilder& s) {
               shapekit::Lathe(s, {0, 0.62f, -1.1f}, {0, 0, 1},
                               {{0.0f, 0.0f}, {0.4f, 0.3f}, {1.6f, 0.38f}, {2.4f, 0.3f}, {2.5f, 0.0f}}, 10, 1.0f, 1.0f);
           }));
    w.Mesh("Mesh", BuildInnerCockpit(eye, 0.4f));
    // Probe points at the nose, tail, wing tips and fin top; the contrails and wing-tip vapour
    // leave the wing tips; the main wheels and the tail wheel touch the ground 1.6 m down.
    PointList(w, "collipos", 0, {{0, 0, 4.6f}});
    PointList(w, "collipos", 1, {{-6.0f, 0, 0.5f}});
    PointList(w, "collipos", 2, {{6.0f, 0, 0.5f}});
    PointList(w, "collipos", 3, {{0, 1.6f, -4.4f}});
    PointList(w, "contrail", 1, {{-6.0f, 0, 0.2f}});
    PointList(w, "contrail", 2, {{6.0f, 0, 0.2f}});
    PointList(w, "wingtip", 1, {{-6.0f, 0, 0.5f}});
    PointList(w, "wingtip", 2, {{6.0f, 0, 0.5f}});
    PointList(w, "groundpoint", 0, {{-1.6f, -1.6f, 1.0f}, {1.6f, -1.6f, 1.0f}, {0, -1.0f, -4.2f}});
    PointList(w, "enginefire", 0, {{0, 0.3f, 3.8f}});
    PointList(w, "jet", 1, {{0.7f, 0, 3.5f}, {0.7f, 0, 2.5f}, {0.7f, 1.0f, 3.5f}});
    PointList(w, "cockpitview", 0, {eye});
    // The torpedo bomber's rear gunner sits at the back of the canopy (its class's platform 2).
    if (load == PlaneLoad::kTorpedo) PointList(w, "slot", 2, {{0, 0.95f, -1.5f}, {1, 0.95f, -1.5f}, {0, 0.95f, -0.5f}});
    w.End();
    cMatrix4 leftWing = Place(-0.6f, -0.3f, 0.5f);
    // The left wing's node is the right one's frame turned half round about the vertical.
    leftWing.m[0][0] = -1.0f;
    leftWing.m[2][2] = -1.0f;
    const float aileronY = wing.dihedral * 4.2f;
    std::vector<sModelItem> nodes = {{-1, rootName, {}, {}, 0, {}},
                                     {0, "fuselage", {}, {kFuselage}, 0, {}},
                                     {0, "lwing", leftWing, {leftWingMesh, kLeftWingAnim}, 0, {}},
                                     {2, "aileron_l 20", Place(4.2f, aileronY, 0.85f), {kAileron}, 0, {}},
                                     {0, "rwing", Place(0.6f, -0.3f, 0.5f), {kWing, kRightWingAnim}, 0, {}},
                                     {4, "aileron_r 20", Place(4.2f, aileronY, -0.85f), {kAileron}, 0, {}},
                                     {0, "elevator", Place(0, 0.2f, -4.0f), {kTail}, 0, {}},
                                     {0, "rudder", Place(0, 0.5f, -4.4f), {kRudder}, 0, {}},
                                     {0, "rotor", Place(0, 0, 4.6f), {kDisc}, 0, {}},
                                     {0, "rotor_still", Place(0, 0, 4.6f), {kBlades}, 0, {}},
                                     {0, "gear_l", Place(-1.6f, -0.4f, 1.0f), {kGearLeg, kLeftGearAnim}, 0, {}},
                                     {0, "gear_r", Place(1.6f, -0.4f, 1.0f), {kGearLeg, kRightGearAnim}, 0, {}}};
    if (load != PlaneLoad::kNone) nodes.push_back({0, "load", Place(0, -0.75f, 0.6f), {kRightGearAnim + 1}, 0, {}});
    // The broken wings: each wing's mesh again in the wing's place, invisible until the wing
    // breaks off and this copy falls away.
    nodes.push_back({0, "jobbszarny letorik", Place(0.6f, -0.3f, 0.5f), {kWing}, 0, {}});
    nodes.push_back({0, "balszarny letorik", leftWing, {leftWingMesh}, 0, {}});
    nodes.push_back({0, "kulsocockpit", {}, {leftWingMesh + 1}, 0, {}});
    nodes.push_back({0, "belsocockpit", {}, {leftWingMesh + 2}, 0, {}});
    w.Hierarchy(nodes);
    w.BoundingBox({-6.0f, -1.9f, -4.5f}, {6.0f, 1.6f, 4.6f});
    w.Finish();
    return sink->bytes;
}

} // namespace

std::vector<uint8_t> BuildFighter(bool enemy) {
    return BuildCarrierPlane("fighter", enemy, 1.0f, PlaneLoad::kNone);
}

std::vector<uint8_t> BuildTorpedoBomber(bool enemy) {
    return BuildCarrierPlane("torpedobomber", enemy, 0.85f, PlaneLoad::kTorpedo);
}

std::vector<uint8_t> BuildDiveBomber(bool enemy) {
    return BuildCarrierPlane("divebomber", enemy, 1.15f, PlaneLoad::kBomb);
}

std::vector<uint8_t> BuildTransport(bool enemy) {
    const char* paint = enemy ? kPlaneEnemy : kPlaneOwn;
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    // The gear comes down over frames 0..20 at 30 a second (the class's "PartAnims").
    constexpr float kGearDown = 20.0f / 30.0f;
    enum {
        kFuselage,
        kWing,
        kAileron,
        kTail,
        kRudder,
        kBlades,
        kDisc,
        kGearLeg,
        kLeftGearAnim,
        kRightGearAnim,
        kLeftWing,
    };
    const sWingShape wing{14.0f, 2.4f, -1.6f, 0.9f, -0.9f, 0.3f, 0.1f, 0.03f};
    // A nacelle 4 m out along the wing, in the wing's frame (zSign for the left wing).
    const auto nacelle = [paint](shapekit::cPartMesh& mesh, float zSign) {
        shapekit::Lathe(mesh.Part(paint, Shade(0.95f)), {4.0f, -0.2f, -0.4f * zSign}, {0, 0, zSign},
                        {{0.0f, 0.0f}, {0.1f, 0.35f}, {1.5f, 0.62f}, {3.2f, 0.66f}, {3.6f, 0.6f}}, 12, 2.0f);
        shapekit::Lathe(mesh.Part(kPlain, kMetalDark), {4.0f, -0.2f, 3.2f * zSign}, {0, 0, zSign},
                        {{0.0f, 0.62f}, {0.4f, 0.6f}, {0.4f, 0.0f}}, 12, 1.0f);
    };
    w.Begin("Resource");
    {
        // A long, deep fuselage with the jump door on its left side (the cockpit's windows are the
        // outer cockpit's).
        shapekit::cPartMesh mesh;
        shapekit::Lathe(mesh.Part(paint, Shade(1.0f)), {0, 0, -9.5f}, {0, 0, 1},
                        {{0.0f, 0.0f},
                         {0.1f, 0.25f},
                         {5.0f, 1.0f},
                         {9.0f, 1.4f},
                         {15.5f, 1.4f},
                         {18.0f, 1.2f},
                         {19.0f, 0.8f},
                         {19.1f, 0.0f}},
                        16, 3.0f, 1.05f);
        shapekit::Box(mesh.Part(kPlain, Lit(0.1f, 0.1f, 0.1f)), {-1.36f, 0, -3.0f}, {0.03f, 0.9f, 0.6f}, 1.0f);
        Fin(mesh.Part(paint, Shade(1.0f)), 0.9f, 2.0f, -7.0f, 2.4f, 1.2f, 0.08f);
        FlankMarkings(mesh, enemy, 1.35f, 0.1f, -5.5f, 0.75f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    {
        shapekit::cPartMesh mesh;
        Wing(mesh, wing, 1.0f, enemy);
        nacelle(mesh, 1.0f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    w.Mesh("Mesh", PlanePart(paint, Shade(0.85f), [](sShapeBuilder& s) {
               shapekit::Box(s, {0, 0, 0}, {2.0f, 0.05f, 0.25f}, 2.0f);
           }));
    w.Mesh("Mesh", PlanePart(paint, Shade(1.0f), [](sShapeBuilder& s) { TailPlane(s, 4.0f, 2.0f, 1.0f, 0.08f); }));
    w.Mesh("Mesh",
           PlanePart(paint, Shade(0.9f), [](sShapeBuilder& s) { Fin(s, 0.3f, 2.1f, 0.0f, 1.0f, 0.6f, 0.07f); }));
    w.Mesh("Mesh", Blades(1.6f, 3));
    w.Mesh("Mesh", Disc(1.6f));
    w.Mesh("Mesh", GearLeg(1.5f, 0.5f));
    // The legs swing down from the nacelles.
    w.Animation({{"default", {{"Rotation.B", 1, 1, {{3, -1.5f, 0.0f}, {3, 0.0f, kGearDown}}}}}});
    w.Animation({{"default", {{"Rotation.B", 1, 1, {{3, 1.5f, 0.0f}, {3, 0.0f, kGearDown}}}}}});
    {
        shapekit::cPartMesh mesh;
        Wing(mesh, wing, -1.0f, enemy);
        nacelle(mesh, -1.0f);
        w.Mesh("Mesh", mesh.Mesh(kLitShader));
    }
    const cVector3 eye{0, 1.9f, 6.5f};
    w.Mesh("Mesh", PlanePart(kPlain, kCanopy, [](sShapeBuilder& s) {
               shapekit::Lathe(s, {0, 0.75f, 6.6f}, {0, 0.25f, 1},
                               {{0.0f, 0.0f}, {0.3f, 0.6f}, {1.6f, 0.7f}, {2.2f, 0.0f}}, 10, 1.0f, 0.8f);
           }));
    w.Mesh("Mesh", BuildInnerCockpit(eye, 0.6f));
    // Probe points at the nose, wing tips and fin top; the wheels touch the ground 2.5 m down.
    PointList(w, "collipos", 0, {{0, 0, 9.6f}});
    PointList(w, "collipos", 1, {{-15.3f, 0, 0.5f}});
    PointList(w, "collipos", 2, {{15.3f, 0, 0.5f}});
    PointList(w, "collipos", 3, {{0, 2.8f, -9.0f}});
    PointList(w, "contrail", 1, {{-15.3f, 0, 0.2f}});
    PointList(w, "contrail", 2, {{15.3f, 0, 0.2f}});
    PointList(w, "wingtip", 1, {{-15.3f, 0, 0.5f}});
    PointList(w, "wingtip", 2, {{15.3f, 0, 0.5f}});
    PointList(w, "groundpoint", 0, {{-5.3f, -2.5f, 2.0f}, {5.3f, -2.5f, 2.0f}, {0, -1.5f, -8.8f}});
    PointList(w, "enginefire", 0, {{-5.3f, 0, 3.5f}, {5.3f, 0, 3.5f}});
    PointList(w, "cockpitview", 0, {eye});
    w.End();
    cMatrix4 leftWing = Place(-1.3f, -0.5f, 1.0f);
    // The left wing's node is the right one's frame turned half round about the vertical.
    leftWing.m[0][0] = -1.0f;
    leftWing.m[2][2] = -1.0f;
    const float aileronY = wing.dihedral * 11.0f;
    w.Hierarchy({{-1, "transport", {}, {}, 0, {}},
                 {0, "fuselage", {}, {kFuselage}, 0, {}},
                 {0, "lwing", leftWing, {kLeftWing}, 0, {}},
                 {2, "aileron_l 20", Place(11.0f, aileronY, 1.3f), {kAileron}, 0, {}},
                 {0, "rwing", Place(1.3f, -0.5f, 1.0f), {kWing}, 0, {}},
                 {4, "aileron_r 20", Place(11.0f, aileronY, -1.3f), {kAileron}, 0, {}},
                 {0, "elevator", Place(0, 0.3f, -8.3f), {kTail}, 0, {}},
                 {0, "rudder", Place(0, 0.6f, -9.0f), {kRudder}, 0, {}},
                 {0, "rotor0", Place(-5.3f, -0.7f, 4.6f), {kDisc}, 0, {}},
                 {0, "rotor_still0", Place(-5.3f, -0.7f, 4.6f), {kBlades}, 0, {}},
                 {0, "rotor1", Place(5.3f, -0.7f, 4.6f), {kDisc}, 0, {}},
                 {0, "rotor_still1", Place(5.3f, -0.7f, 4.6f), {kBlades}, 0, {}},
                 {0, "gear_l", Place(-5.3f, -0.7f, 2.0f), {kGearLeg, kLeftGearAnim}, 0, {}},
                 {0, "gear_r", Place(5.3f, -0.7f, 2.0f), {kGearLeg, kRightGearAnim}, 0, {}},
                 {0, "kulsocockpit", {}, {kLeftWing + 1}, 0, {}},
                 {0, "belsocockpit", {}, {kLeftWing + 2}, 0, {}}});
    w.BoundingBox({-15.3f, -2.6f, -9.5f}, {15.3f, 2.8f, 9.6f});
    w.Finish();
    return sink->bytes;
}
