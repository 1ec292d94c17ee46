// The demo's unit models as the model builder makes them: each loads through the model reader with
// the nodes, point lists, hit geometry and convex parts that its unit's code looks up, and the
// builder makes the same bytes every time.
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "scene/resources/SceneResourceTypes.h"
#include "support/GameScript.h"
#include "support/ModelFiles.h"
#include "support/TestPaths.h"
#include "tools/model/DemoModels.h"
#include "tools/model/DemoPaint.h"
#include "units/naval/HullSections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <utility>

namespace {

struct sUnitModel {
    const char* path;
    std::function<std::vector<uint8_t>()> build;
    std::vector<const char*> nodes;
    std::vector<std::pair<const char*, int32_t>> points;
    size_t geometries;
    size_t convexParts;
};

// What a ship's class takes from its model (its hull lines, waves and centre), and what a plane's does.
const std::vector<std::pair<const char*, int32_t>> kShipPoints = {
    {"deckline", 0}, {"bottomline", 0}, {"wave", 0}, {"wave_stern", 0}, {"shipcenter", 0}};
const std::vector<std::pair<const char*, int32_t>> kPlanePoints = {
    {"collipos", 0}, {"collipos", 1}, {"collipos", 2},    {"collipos", 3},   {"contrail", 1},   {"contrail", 2},
    {"wingtip", 1},  {"wingtip", 2},  {"groundpoint", 0}, {"enginefire", 0}, {"cockpitview", 0}};

template <class... Lists> std::vector<std::pair<const char*, int32_t>> Join(Lists... lists) {
    std::vector<std::pair<const char*, int32_t>> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

const std::vector<const char*> kPlaneNodes = {"fuselage", "lwing",        "aileron_l 20", "rwing",       "aileron_r 20",
                                              "elevator", "rudder",       "rotor",        "rotor_still", "gear_l",
                                              "gear_r",   "kulsocockpit", "belsocockpit"};

std::vector<sUnitModel> UnitModels() {
    using P = std::vector<std::pair<const char*, int32_t>>;
    std::vector<const char*> loaded = kPlaneNodes;
    loaded.push_back("load");
    return {
        {"units/destroyer/destroyer.mmod",
         BuildDestroyer,
         {"front", "back", "ep_fizika_00", "roncs_fizika_00", "fizika_00_1", "fizika_00_2", "ep_fizika_01",
          "roncs_fizika_01", "fizika_01_1", "hajobelso_1", "hajobelso_2", "csavar_1", "rudder"},
         Join(kShipPoints, P{{"slot", 0},
                             {"slot", 1},
                             {"emberke", 1},
                             {"emberke", 2},
                             {"path", 1},
                             {"idle", 1},
                             {"idle", 2},
                             {"idle", 3},
                             {"orrhullam", 1},
                             {"orrhullam", 2}}),
         3,
         2},
        {"units/submarine/submarine.mmod",
         BuildSubmarine,
         {"ep_fizika_00", "periszkop", "csavar_1", "rudder"},
         Join(kShipPoints, P{{"slot", 1}}),
         0,
         1},
        {"units/carrier/carrier.mmod",
         BuildCarrier,
         {"ep_fizika_00", "elevator_2", "csavar_1", "rudder"},
         Join(kShipPoints, P{{"slot", 0}, {"runwaycenter", 0}, {"liftexitpoint", 0}}),
         0,
         1},
        {"units/landingship/landingship.mmod",
         BuildLandingShip,
         {"ep_fizika_00", "rampa1", "csavar_1", "rudder"},
         Join(kShipPoints, P{{"soldierbox", 1}, {"soldierbox", 2}, {"path", 1}}),
         0,
         1},
        {"units/cargoship/cargoship.mmod",
         BuildCargoShip,
         {"ep_fizika_00", "csavar_1", "rudder"},
         Join(kShipPoints, P{{"slot", 0}}),
         0,
         1},
        {"units/cargoship/thrower.mmod", BuildDepthChargeThrower, {"thrower"}, {{"fire", 0}}, 0, 0},
        {"units/cargoship/depthcharge.mmod", BuildLoadedDepthCharge, {"charge"}, {}, 0, 0},
        {"units/drogue/drogue.mmod", BuildTargetDrogue, {"drogue", "canopy"}, {}, 0, 0},
        {"units/fighter/fighter.mmod", [] { return BuildFighter(); }, kPlaneNodes, Join(kPlanePoints, P{{"jet", 1}}), 0,
         0},
        {"units/fighter/fighter_enemy.mmod", [] { return BuildFighter(true); }, kPlaneNodes,
         Join(kPlanePoints, P{{"jet", 1}}), 0, 0},
        {"units/torpedobomber/torpedobomber.mmod", [] { return BuildTorpedoBomber(); }, loaded, kPlanePoints, 0, 0},
        {"units/torpedobomber/torpedobomber_enemy.mmod", [] { return BuildTorpedoBomber(true); }, loaded, kPlanePoints,
         0, 0},
        {"units/divebomber/divebomber.mmod", [] { return BuildDiveBomber(); }, loaded, kPlanePoints, 0, 0},
        {"units/divebomber/divebomber_enemy.mmod", [] { return BuildDiveBomber(true); }, loaded, kPlanePoints, 0, 0},
        {"units/transport/transport.mmod",
         [] { return BuildTransport(); },
         {"fuselage", "lwing", "aileron_l 20", "rwing", "aileron_r 20", "elevator", "rudder", "rotor0", "rotor_still0",
          "rotor1", "rotor_still1", "gear_l", "gear_r", "kulsocockpit", "belsocockpit"},
         kPlanePoints,
         0,
         0},
        {"units/fort/coastfort.mmod",
         BuildCoastFort,
         {"bunker"},
         {{"slot", 0}, {"slot", 1}, {"fakeexplosion", 1}, {"fakeexplosion", 2}, {"fakeexplosion", 3}},
         1,
         2},
        {"units/watermine/watermine.mmod", BuildWaterMine, {"body"}, {}, 1, 0},
        // The land fort shows "damage1" standing and "damage2" once fallen.
        {"units/commandbuilding/headquarters.mmod",
         [] { return BuildIslandBuildingModels()[0].second; },
         {"damage1", "damage2", "fizika"},
         {{"explosion", 0}},
         1,
         2},
        {"units/hangar/hangar.mmod",
         [] { return BuildIslandBuildingModels()[1].second; },
         {"damage1", "damage2", "fizika"},
         {{"explosion", 0}},
         1,
         0},
        {"units/destroyer/destroyer_gun.mmod", BuildDestroyerGun, {"destroyer_gun_mesh"}, {{"fire", 0}}, 0, 0},
    };
}

} // namespace

TEST(UnitModelFilesTest, EachLoadsWithTheNodesPointsHitGeometryAndConvexPartsItsUnitLooksUp) {
    cModelFolder files;
    // The point lists, hit geometry and convex parts, as the game's start-up registers them.
    RegisterSceneResourceTypes();
    for (const sUnitModel& unit : UnitModels()) {
        SCOPED_TRACE(unit.path);
        const std::vector<uint8_t> bytes = unit.build();
        files.folder.Write(unit.path, std::string(bytes.begin(), bytes.end()));
        cRefPtr<cSceneGeometryResource> model;
        model.Attach(ToResource(cString(unit.path)));
        ASSERT_TRUE(model) << GetModelRefusal().CStr();
        for (const auto& [identifier, index] : unit.points) {
            const MAux* aux = model->FindAux(cString(identifier), index);
            ASSERT_NE(aux, nullptr) << identifier << " " << index;
            EXPECT_FALSE(aux->points.empty()) << identifier << " " << index;
        }
        EXPECT_EQ(model->Meshes().size(), unit.geometries);
        EXPECT_EQ(model->ConvexObjects().size(), unit.convexParts);
        cRefPtr<cSceneGeometryInstance> instance;
        instance.Attach(model->BuildInstance(0));
        ASSERT_TRUE(instance && instance->GetRootNode());
        for (const char* name : unit.nodes)
            EXPECT_NE(instance->GetRootNode()->FindChild(cString(name), true), nullptr) << name;
        instance->GetRootNode()->ReleaseTree();
    }
}

// The builders make the same bytes on every run: the data files are what a fresh build writes.
TEST(UnitModelFilesTest, TheBuildersMakeTheSameBytesEveryTime) {
    for (const sUnitModel& unit : UnitModels())
        EXPECT_EQ(unit.build(), unit.build()) << unit.path;
    const auto again = demopaint::BuildPaintTextures();
    const auto paints = demopaint::BuildPaintTextures();
    ASSERT_EQ(again.size(), paints.size());
    for (size_t i = 0; i < paints.size(); ++i)
        EXPECT_EQ(again[i], paints[i]) << paints[i].first;
}

// Every weapon platform of a demo class has its mount on the class's model: a "slot" list of the
// platform's number with the mount's origin, a point to its right and one ahead. A platform without
// one sits at the model's origin, inside the hull, and its gun camera with it (the carrier's flak
// did). Kept at the origin: a plane's guns and racks, the transport's jump door and the submarine's
// bow tubes (by design); the destroyer's depth charges and light flak (left as they are: a mount
// moves where the charges and the flak shells leave, which the long demo runs follow).
TEST(UnitModelFilesTest, EveryPlatformOfTheDemoClassesHasItsMountOnTheModel) {
    const std::set<std::string> atTheOrigin = {"units/transport/transport.mmod 0", "units/submarine/submarine.mmod 0",
                                               "units/destroyer/destroyer.mmod 2", "units/destroyer/destroyer.mmod 3"};
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/autoload/vehicleclass.lua");
    std::stringstream script;
    script << in.rdbuf();
    std::string mountList;
    {
        cGameScript game;
        ASSERT_TRUE(game.Run(script.str()));
        // "mesh platform" pairs, one a line, for every class with a model and platforms.
        ASSERT_TRUE(game.Run("function Mounts()\n"
                             "  local lines = {}\n"
                             "  for _, c in pairs(VehicleClass) do\n"
                             "    if type(c) == 'table' and c.Mesh and type(c.Platforms) == 'table' then\n"
                             "      local plane = false\n"
                             "      for _, p in pairs(c.Platforms) do plane = plane or p.PilotFires end\n"
                             "      for n in pairs(c.Platforms) do\n"
                             "        if not plane then lines[#lines + 1] = c.Mesh .. ' ' .. n end\n"
                             "      end\n"
                             "    end\n"
                             "  end\n"
                             "  table.sort(lines)\n"
                             "  return table.concat(lines, '\\n')\n"
                             "end\n"));
        mountList = game.Text("Mounts()");
    }
    std::istringstream mounts(mountList);
    cModelFolder files;
    RegisterSceneResourceTypes();
    std::string mesh;
    int32_t platform = 0, checked = 0;
    while (mounts >> mesh >> platform) {
        if (atTheOrigin.count(mesh + " " + std::to_string(platform))) continue;
        SCOPED_TRACE(mesh + " platform " + std::to_string(platform));
        std::ifstream model(std::string(VARDECK_SOURCE_DIR) + "/data/" + mesh, std::ios::binary);
        ASSERT_TRUE(model.good());
        files.folder.Write(mesh, std::string(std::istreambuf_iterator<char>(model), std::istreambuf_iterator<char>()));
        cRefPtr<cSceneGeometryResource> resource;
        resource.Attach(ToResource(cString(mesh.c_str())));
        ASSERT_TRUE(resource) << GetModelRefusal().CStr();
        const MAux* slot = resource->FindAux(cString("slot"), platform);
        EXPECT_TRUE(slot && slot->points.size() >= 3u);
        ++checked;
    }
    // The destroyer's turrets, the submarine's stern tubes, the carrier's flak, the fort's guns.
    EXPECT_GE(checked, 5);
}

// A ship's hull sections hide the plain "fizika_NN" nodes (the break-off pieces' collision
// geometry) and the wreck's: whatever a ship's model shows must hang on its intact pieces
// ("ep_fizika_NN") or other nodes. The carrier and the submarine had their whole hull on
// "fizika_00", so in play only the carrier's elevator and the submarine's periscope were drawn.
TEST(UnitModelFilesTest, TheShipsHullSectionsLeaveEachShipsHullDrawn) {
    cModelFolder files;
    RegisterSceneResourceTypes();
    for (const sUnitModel& unit : UnitModels()) {
        // The ships: the models with hull lines.
        if (unit.points.empty() || unit.points.front().first != std::string("deckline")) continue;
        SCOPED_TRACE(unit.path);
        const std::vector<uint8_t> bytes = unit.build();
        files.folder.Write(unit.path, std::string(bytes.begin(), bytes.end()));
        cRefPtr<cSceneGeometryResource> model;
        model.Attach(ToResource(cString(unit.path)));
        ASSERT_TRUE(model);
        cRefPtr<cSceneGeometryInstance> instance;
        instance.Attach(model->BuildInstance(0));
        c3dNode* root = instance ? instance->GetRootNode() : nullptr;
        ASSERT_NE(root, nullptr);
        MHullSections sections;
        sections.Build(nullptr, root, 1000.0f);
        // The drawn share: the vertices of the meshes on nodes the sections left shown.
        std::vector<c3dNode*> all;
        root->CollectByName(all, cString(""));
        size_t shown = 0, total = 0;
        for (c3dNode* node : all) {
            const auto* object = dynamic_cast<const c3dObject*>(node);
            const cMesh* mesh = object ? object->GetMesh() : nullptr;
            if (!mesh) continue;
            size_t vertices = 0;
            for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
                vertices += static_cast<size_t>(std::max(mesh->GetSubset(i)->GetVertexCount(), 0));
            total += vertices;
            bool visible = true;
            for (const c3dNode* n = node; n; n = n->GetParent())
                visible = visible && n->GetDissolve() > 0.0f;
            shown += visible ? vertices : 0;
        }
        ASSERT_GT(total, 0u);
        EXPECT_GT(static_cast<double>(shown) / static_cast<double>(total), 0.5);
        root->ReleaseTree();
    }
}

// The inner cockpit lies wholly between the cockpit camera's near plane (0.1 m) and its far plane
// (10 m) about the eye, so the cockpit pass draws all of it; the sight's cross stands on the eye's
// line straight ahead.
TEST(UnitModelFilesTest, TheInnerCockpitLiesWithinTheCockpitCamerasPlanesWithTheSightAhead) {
    for (const auto& [eye, width] :
         {std::pair{cVector3{0, 1.1f, -0.4f}, 0.4f}, std::pair{cVector3{0, 1.9f, 6.5f}, 0.6f}}) {
        SCOPED_TRACE(eye.z);
        const sModelMesh mesh = BuildInnerCockpit(eye, width);
        ASSERT_EQ(mesh.streams.size(), 1u);
        const sModelStream& stream = mesh.streams[0];
        ASSERT_EQ(stream.format, "pf43nf43uf42.mvfm");
        std::vector<float> v(stream.bytes.size() / sizeof(float));
        std::memcpy(v.data(), stream.bytes.data(), v.size() * sizeof(float));
        float nearest = 1e9f, farthest = 0.0f;
        // The cross's upright bar: thinner than 3 mm, reaching above and below the line.
        float barLow = 0.0f, barHigh = 0.0f;
        for (size_t i = 0; i + 8 <= v.size(); i += 8) {
            const cVector3 d{v[i] - eye.x, v[i + 1] - eye.y, v[i + 2] - eye.z};
            nearest = std::min(nearest, d.Length());
            farthest = std::max(farthest, d.Length());
            if (std::fabs(d.x) < 0.003f && d.z > 0.8f && d.z < 0.9f) {
                barLow = std::min(barLow, d.y);
                barHigh = std::max(barHigh, d.y);
            }
        }
        EXPECT_GT(nearest, 0.1f);
        EXPECT_LT(farthest, 10.0f);
        EXPECT_LT(barLow, -0.01f);
        EXPECT_GT(barHigh, 0.01f);
    }
}
