// The scene's decoration: wrecks, buoys, the pieces that explosions and sinking ships leave, the
// crates explosions throw, the soldier and sailor figure and the harbour's flag.
#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"
#include "tools/model/ShapeKit.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace demopaint;

namespace {

const std::array<float, 17> kCharred = Lit(0.17f, 0.15f, 0.13f, 0.05f);
const std::array<float, 17> kOrange = Lit(0.95f, 0.45f, 0.1f, 0.2f);
const std::array<float, 17> kCloth = Lit(0.2f, 0.25f, 0.42f, 0.05f);
const std::array<float, 17> kSkin = Lit(0.85f, 0.65f, 0.5f, 0.1f);

// The bounds of a mesh's vertices.
void PieceBounds(const sModelMesh& mesh, cVector3& lo, cVector3& hi) {
    lo = {1e9f, 1e9f, 1e9f};
    hi = {-1e9f, -1e9f, -1e9f};
    const auto& bytes = mesh.streams[0].bytes;
    for (size_t at = 0; at + 32 <= bytes.size(); at += 32) {
        float p[3];
        std::copy_n(reinterpret_cast<const float*>(bytes.data() + at), 3, p);
        lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
        hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
    }
}

// A piece of decoration: one node "<name>_mesh" of one mesh, with its "fire" point (where the
// piece's fire or fake gunfire shows) when one is given.
std::vector<uint8_t> Piece(const char* name, const std::function<void(shapekit::cPartMesh&)>& build,
                           const std::vector<cVector3>& fire = {}) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    shapekit::cPartMesh parts;
    build(parts);
    const sModelMesh mesh = parts.Mesh(kLitShader);
    w.Begin("Resource");
    w.Mesh("Mesh", mesh);
    if (!fire.empty()) PointList(w, "fire", 0, fire);
    w.End();
    cVector3 lo, hi;
    PieceBounds(mesh, lo, hi);
    w.Hierarchy({{-1, name, {}, {}, 0, {}}, {0, std::string(name) + "_mesh", {}, {0}, 0, {}}});
    w.BoundingBox(lo, hi);
    w.Finish();
    return sink->bytes;
}

// A plank of the given half size along z, a little twisted.
void Plank(sShapeBuilder& s, const cVector3& at, float halfLength, float halfWidth, float twist) {
    std::array<cVector3, 8> c;
    for (int32_t i = 0; i < 8; ++i) {
        const float z = (i & 4) ? halfLength : -halfLength;
        const float x = ((i & 1) ? halfWidth : -halfWidth) + ((i & 4) ? twist : 0.0f);
        c[static_cast<size_t>(i)] = {at.x + x, at.y + ((i & 2) ? 0.05f : -0.05f) + ((i & 4) ? twist * 0.3f : 0.0f),
                                     at.z + z};
    }
    shapekit::Block(s, c, 2.0f);
}

// A wooden crate: planked faces and darker battens along its edges.
void Crate(shapekit::cPartMesh& m, const cVector3& half, float tone) {
    shapekit::Box(m.Part(kDeck, Shade(tone)), {0, 0, 0}, half, 1.0f);
    sShapeBuilder& batten = m.Part(kDeck, Shade(tone * 0.6f));
    for (const float y : {-half.y, half.y})
        for (const float z : {-half.z, half.z})
            shapekit::Box(batten, {0, y, z}, {half.x + 0.02f, 0.05f, 0.05f}, 1.0f);
}

} // namespace

// The soldier and sailor figure, "soldiers/sailor.mmod", 1.8 m tall with its feet at the origin
// and facing +z: the body (torso, head and cap, arms holding the rifle) with the legs hung from
// the hip, the rifle's muzzle as its "fire" point. Its animation groups: "idle" (breathing, 2 s),
// "run" (a bob and the legs' swing, 1 s, two strides), "fire" (the recoil, 0.4 s) and "die"
// (falling backwards, 1 s).
static std::vector<uint8_t> BuildFigure() {
    enum : int32_t { kBody, kBodyAnim, kLegs, kLegsAnim };
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    {
        shapekit::cPartMesh m;
        sShapeBuilder& cloth = m.Part(kPlain, kCloth);
        shapekit::Taper(cloth, 0, 0, 0.88f, 1.52f, 0.19f, 0.12f, 0.23f, 0.13f, 0, 0, 1.0f);
        // Arms from the shoulders to the hands on the rifle.
        shapekit::Tube(cloth, {0.22f, 1.47f, 0}, {0.27f, 1.3f, 0.28f}, 0.055f, 0.05f, 6, true, 1.0f);
        shapekit::Tube(cloth, {-0.22f, 1.47f, 0}, {0.18f, 1.33f, 0.45f}, 0.055f, 0.05f, 6, true, 1.0f);
        sShapeBuilder& skin = m.Part(kPlain, kSkin);
        shapekit::Tube(skin, {0, 1.52f, 0}, {0, 1.6f, 0}, 0.05f, 0.05f, 6, false);
        skin.Sphere({0, 1.7f, 0.01f}, 0.11f, 6, 8);
        shapekit::Lathe(m.Part(kPlain, Lit(0.9f, 0.9f, 0.88f, 0.1f)), {0, 1.76f, 0}, {0, 1, 0},
                        {{0.0f, 0.15f}, {0.03f, 0.15f}, {0.06f, 0.11f}, {0.09f, 0.0f}}, 8, 1.0f);
        // The rifle, its muzzle ahead.
        sShapeBuilder& rifle = m.Part(kPlain, Lit(0.3f, 0.22f, 0.14f, 0.1f));
        shapekit::Tube(rifle, {0.25f, 1.32f, -0.1f}, {0.25f, 1.35f, 0.8f}, 0.025f, 0.018f, 5, true, 1.0f);
        w.Mesh("Mesh", m.Mesh(kLitShader));
    }
    w.Animation({{"idle", {{"Position.Y", 1, 1, {{3, 0.0f, 0.0f}, {3, 0.015f, 1.0f}, {3, 0.0f, 2.0f}}}}},
                 {"run",
                  {{"Position.Y",
                    1,
                    1,
                    {{3, 0.0f, 0.0f}, {3, 0.05f, 0.25f}, {3, 0.0f, 0.5f}, {3, 0.05f, 0.75f}, {3, 0.0f, 1.0f}}}}},
                 {"fire", {{"Position.Z", 1, 1, {{3, 0.0f, 0.0f}, {3, -0.05f, 0.1f}, {3, 0.0f, 0.4f}}}}},
                 {"die", {{"Rotation.P", 1, 1, {{3, 0.0f, 0.0f}, {3, -1.5707964f, 1.0f}}}}}});
    {
        shapekit::cPartMesh m;
        sShapeBuilder& legs = m.Part(kPlain, Lit(0.17f, 0.2f, 0.32f, 0.05f));
        for (const float x : {-0.1f, 0.1f}) {
            shapekit::Tube(legs, {x, 0.02f, 0}, {x, -0.8f, 0.02f}, 0.08f, 0.06f, 6, true, 1.0f);
            shapekit::Box(m.Part(kPlain, Lit(0.08f, 0.07f, 0.06f, 0.2f)), {x, -0.85f, 0.05f}, {0.06f, 0.05f, 0.13f},
                          1.0f);
        }
        w.Mesh("Mesh", m.Mesh(kLitShader));
    }
    w.Animation(
        {{"run", {{"Rotation.P", 1, 1, {{3, 0.0f, 0.0f}, {3, 0.5f, 0.25f}, {3, -0.5f, 0.75f}, {3, 0.0f, 1.0f}}}}}});
    PointList(w, "fire", 0, {{0.25f, 1.35f, 0.8f}});
    w.End();
    w.Hierarchy({{-1, "sailor", {}, {}, 0, {}},
                 {0, "sailor_body", {}, {kBody, kBodyAnim}, 0, {}},
                 {1, "sailor_legs", Place(0, 0.9f, 0), {kLegs, kLegsAnim}, 0, {}}});
    w.BoundingBox({-0.25f, 0, -0.15f}, {0.3f, 1.85f, 0.8f});
    w.Finish();
    return sink->bytes;
}

// The harbour's flag, "decoration/harbour_flag.mmod": a 7 m pole and its flag, which waves about
// the pole in its one animation group ("wave", 2 s).
static std::vector<uint8_t> BuildFlag() {
    enum : int32_t { kPole, kFlag, kWave };
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink);
    cModelWriter w(sink.Get(), 1);
    w.Begin("Resource");
    {
        shapekit::cPartMesh m;
        sShapeBuilder& s = m.Part(kPlain, Lit(0.88f, 0.88f, 0.84f, 0.4f));
        shapekit::Tube(s, {0, 0, 0}, {0, 7, 0}, 0.09f, 0.06f, 8, false);
        s.Sphere({0, 7.05f, 0}, 0.1f, 4, 6);
        w.Mesh("Mesh", m.Mesh(kLitShader));
    }
    {
        // A blue field with a white band across it.
        shapekit::cPartMesh m;
        shapekit::Box(m.Part(kPlain, Lit(0.15f, 0.28f, 0.7f, 0.05f)), {0.9f, 0, 0}, {0.9f, 0.5f, 0.02f}, 1.0f);
        shapekit::Box(m.Part(kPlain, Lit(0.92f, 0.92f, 0.9f, 0.05f)), {0.9f, 0, 0}, {0.9f, 0.12f, 0.025f}, 1.0f);
        w.Mesh("Mesh", m.Mesh(kLitShader));
    }
    w.Animation({{"wave", {{"Rotation.H", 1, 1, {{3, 0.0f, 0.0f}, {3, 0.35f, 1.0f}, {3, 0.0f, 2.0f}}}}}});
    w.End();
    w.Hierarchy({{-1, "harbour_flag", {}, {}, 0, {}},
                 {0, "harbour_flag_pole", {}, {kPole}, 0, {}},
                 {0, "harbour_flag_cloth", Place(0, 6.4f, 0), {kFlag, kWave}, 0, {}}});
    w.BoundingBox({-0.1f, 0, -0.1f}, {1.8f, 7.15f, 0.1f});
    w.Finish();
    return sink->bytes;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildDecorationModels() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A burnt-out boat heeled on the shore, its cabin's shell and broken ribs, its fire amidships.
    files.push_back({"wrecks/shore_wreck.mmod", Piece(
                                                    "shore_wreck",
                                                    [](shapekit::cPartMesh& m) {
                                                        sShapeBuilder& s = m.Part(kSteelOwn, kCharred);
                                                        shapekit::Lathe(s, {0.2f, 0.55f, -4.5f}, {0, 0, 1},
                                                                        {{0.0f, 0.2f}, {1.0f, 1.1f}, {7.0f, 1.4f},
                                                                         {8.5f, 0.9f}, {9.0f, 0.0f}},
                                                                        10, 3.0f, 0.5f);
                                                        shapekit::Taper(s, 0.2f, -1.0f, 1.0f, 1.9f, 0.6f, 1.0f, 0.45f,
                                                                        0.7f, 0.3f, 0.2f, 2.0f);
                                                        sShapeBuilder& wood = m.Part(kDeck, Lit(0.3f, 0.25f, 0.2f));
                                                        for (const float z : {-2.8f, -0.5f, 2.2f})
                                                            Plank(wood, {1.0f, 1.2f, z}, 0.9f, 0.08f, 0.3f);
                                                    },
                                                    {{0, 1.4f, 0.5f}, {0, 1.4f, -2}})});
    // A burnt-out lorry: its chassis, the cab's crumpled shell, what is left of the load bed and
    // one wheel.
    files.push_back({"wrecks/truck_wreck.mmod",
                     Piece(
                         "truck_wreck",
                         [](shapekit::cPartMesh& m) {
                             sShapeBuilder& s = m.Part(kSteelOwn, kCharred);
                             shapekit::Box(s, {0, 0.5f, 0}, {1.0f, 0.18f, 3.4f}, 2.0f);
                             shapekit::Taper(s, 0.1f, 2.2f, 0.7f, 1.9f, 1.15f, 0.8f, 0.8f, 0.5f, -0.2f, -0.2f, 2.0f);
                             shapekit::Taper(s, 0, -1.2f, 0.7f, 1.1f, 1.2f, 2.2f, 1.1f, 2.0f, 0.1f, 0.2f, 2.0f);
                             shapekit::Lathe(m.Part(kPlain, Lit(0.06f, 0.06f, 0.06f, 0.05f)), {1.0f, 0.45f, -2.0f},
                                             {1, 0, 0}, {{0.0f, 0.0f}, {0.0f, 0.45f}, {0.3f, 0.45f}, {0.3f, 0.0f}}, 10,
                                             1.0f);
                         },
                         {{0, 1.6f, 0.5f}})});
    // Buoys: a conical float, a cage mast and its top mark. The border line shows the holder of
    // each stretch of the map's edge by colour: green the player's own, red the enemy's, yellow
    // nobody's.
    const struct {
        const char* name;
        float r, g, b;
    } buoys[] = {{"buoy_red", 0.8f, 0.15f, 0.1f}, {"buoy_green", 0.12f, 0.6f, 0.2f}, {"buoy_yellow", 0.9f, 0.75f, 0.1f}};
    for (const auto& buoy : buoys) {
        const std::array<float, 17> paint = Lit(buoy.r, buoy.g, buoy.b, 0.3f);
        files.push_back({std::string("decoration/") + buoy.name + ".mmod",
                         Piece(buoy.name, [paint](shapekit::cPartMesh& m) {
                             sShapeBuilder& hull = m.Part(kPlain, paint);
                             shapekit::Lathe(hull, {0, -0.5f, 0}, {0, 1, 0},
                                             {{0.0f, 0.0f}, {0.0f, 0.45f}, {0.6f, 0.65f}, {0.9f, 0.55f}, {1.0f, 0.0f}},
                                             12, 1.0f);
                             for (int32_t k = 0; k < 3; ++k) {
                                 const float a = 2.0943951f * static_cast<float>(k);
                                 shapekit::Tube(hull, {0.35f * std::cos(a), 0.45f, 0.35f * std::sin(a)}, {0, 1.9f, 0},
                                                0.04f, 0.03f, 4, false);
                             }
                             shapekit::Lathe(hull, {0, 1.9f, 0}, {0, 1, 0}, {{0.0f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.0f}}, 8,
                                             1.0f);
                         })});
    }
    // A ship's plank and a torn piece of plating, thrown by explosions and break-ups.
    files.push_back({"debris/ship_plank.mmod", Piece("ship_plank", [](shapekit::cPartMesh& m) {
                         Plank(m.Part(kDeck, Shade(0.9f)), {0, 0, 0}, 1.6f, 0.15f, 0.1f);
                         shapekit::Taper(m.Part(kSteelOwn, Shade(0.8f)), 0.3f, 0.4f, -0.04f, 0.04f, 0.25f, 0.5f, 0.15f,
                                         0.3f, 0.1f, 0.2f, 1.0f);
                     })});
    // A plane's wing torn off at its root, in the plane's paint with its marking.
    files.push_back({"debris/plane_wing.mmod", Piece("plane_wing", [](shapekit::cPartMesh& m) {
                         std::array<cVector3, 8> c;
                         for (int32_t i = 0; i < 8; ++i) {
                             const bool tip = (i & 1) != 0, top = (i & 2) != 0, lead = (i & 4) != 0;
                             // The root end is torn raggedly: its corners stand at different places.
                             const float x = tip ? 2.4f : (lead ? -2.4f : -2.0f);
                             const float z = lead ? (tip ? 0.45f : 0.8f) : (tip ? -0.5f : -0.8f);
                             c[static_cast<size_t>(i)] = {x, top ? 0.08f : -0.05f, z};
                         }
                         shapekit::Block(m.Part(kPlaneOwn, Shade(1.0f)), c, 2.0f);
                         shapekit::Decal(m.Part(kRoundelOwn, Shade(1.0f)), {0.6f, 0.1f, 0.55f}, {1.7f, 0.1f, 0.55f},
                                         {1.7f, 0.1f, -0.55f}, {0.6f, 0.1f, -0.55f});
                     })});
    files.push_back({"soldiers/sailor.mmod", BuildFigure()});
    files.push_back({"decoration/harbour_flag.mmod", BuildFlag()});
    return files;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildFloatingDebrisModels() {
    const std::string folder = "structures/vizen_lebego_dolgok/";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // An upturned boat, its keel up.
    files.push_back({folder + "borult_csonak.MMOD", Piece("borult_csonak", [](shapekit::cPartMesh& m) {
                         shapekit::Lathe(m.Part(kSteelOwn, Shade(1.1f)), {0, 0.1f, -2.8f}, {0, 0, 1},
                                         {{0.0f, 0.0f}, {0.3f, 0.5f}, {1.5f, 0.9f}, {4.3f, 0.85f}, {5.3f, 0.4f},
                                          {5.6f, 0.0f}},
                                         10, 2.0f, 0.45f);
                         shapekit::Box(m.Part(kSteelOwn, Shade(0.5f)), {0, 0.5f, 0}, {0.06f, 0.06f, 2.6f}, 1.0f);
                     })});
    // A crate.
    files.push_back({folder + "box.MMOD", Piece("box", [](shapekit::cPartMesh& m) {
                         Crate(m, {0.5f, 0.5f, 0.5f}, 1.0f);
                     })});
    // A rubber dinghy: two side tubes joined at the bow, and its floor.
    files.push_back({folder + "gumicsonak.MMOD", Piece("gumicsonak", [](shapekit::cPartMesh& m) {
                         sShapeBuilder& s = m.Part(kPlain, kOrange);
                         for (const float x : {-0.7f, 0.7f})
                             shapekit::Lathe(s, {x, 0.2f, -1.6f}, {0, 0, 1},
                                             {{0.0f, 0.0f}, {0.05f, 0.25f}, {3.1f, 0.25f}, {3.2f, 0.0f}}, 8, 1.0f);
                         shapekit::Tube(s, {-0.7f, 0.2f, 1.55f}, {0.7f, 0.2f, 1.55f}, 0.25f, 0.25f, 8, true, 1.0f);
                         shapekit::Box(m.Part(kPlain, Lit(0.2f, 0.2f, 0.2f, 0.1f)), {0, 0.05f, 0}, {0.5f, 0.05f, 1.5f},
                                       1.0f);
                     })});
    // A drifting bundle: a kitbag and a lifejacket tied together.
    files.push_back({folder + "vizihulla_02.MMOD", Piece("vizihulla_02", [](shapekit::cPartMesh& m) {
                         shapekit::Lathe(m.Part(kPlain, Lit(0.4f, 0.42f, 0.35f, 0.05f)), {0, 0, -0.9f}, {0, 0, 1},
                                         {{0.0f, 0.0f}, {0.1f, 0.25f}, {1.6f, 0.28f}, {1.8f, 0.0f}}, 8, 1.0f, 0.6f);
                         shapekit::Box(m.Part(kPlain, kOrange), {0, 0.12f, 0.3f}, {0.3f, 0.08f, 0.35f}, 1.0f);
                     })});
    // Planks of a broken deck and a beam across them.
    files.push_back({folder + "debrish_01.MMOD", Piece("debrish_01", [](shapekit::cPartMesh& m) {
                         sShapeBuilder& s = m.Part(kDeck, Shade(0.85f));
                         Plank(s, {0, 0, 0}, 1.8f, 0.15f, 0.1f);
                         Plank(s, {0.4f, 0, 0.3f}, 1.4f, 0.15f, -0.15f);
                         shapekit::Box(s, {0.2f, 0.1f, 0}, {0.9f, 0.05f, 0.15f}, 1.0f);
                     })});
    // A life ring: orange, with white bands, and its line.
    files.push_back({folder + "mentoov.MMOD", Piece("mentoov", [](shapekit::cPartMesh& m) {
                         for (int32_t k = 0; k < 12; ++k) {
                             const float a0 = 0.5235988f * static_cast<float>(k), a1 = a0 + 0.5235988f;
                             shapekit::Tube(m.Part(kPlain, k % 3 == 0 ? Lit(0.92f, 0.92f, 0.9f, 0.2f) : kOrange),
                                            {0.35f * std::cos(a0), 0, 0.35f * std::sin(a0)},
                                            {0.35f * std::cos(a1), 0, 0.35f * std::sin(a1)}, 0.09f, 0.09f, 6, false);
                         }
                     })});
    return files;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildCrateModels() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    // A cube, a flat case, a long box and a split crate with a loose board.
    files.push_back({"particles/models/crate01.mmod", Piece("crate01", [](shapekit::cPartMesh& m) {
                         Crate(m, {0.5f, 0.5f, 0.5f}, 1.0f);
                     })});
    files.push_back({"particles/models/crate02.mmod", Piece("crate02", [](shapekit::cPartMesh& m) {
                         Crate(m, {0.6f, 0.25f, 0.4f}, 0.7f);
                     })});
    files.push_back({"particles/models/crate03.mmod", Piece("crate03", [](shapekit::cPartMesh& m) {
                         Crate(m, {0.3f, 0.3f, 0.9f}, 0.9f);
                     })});
    files.push_back({"particles/models/crate04.mmod", Piece("crate04", [](shapekit::cPartMesh& m) {
                         Crate(m, {0.45f, 0.3f, 0.45f}, 0.7f);
                         Plank(m.Part(kDeck, Shade(0.8f)), {0.2f, 0.4f, 0}, 0.5f, 0.12f, 0.08f);
                     })});
    return files;
}
