// The map's models: the files the model builder makes load with a "mapmodel" material (ships with
// a second, "alphablend" one for the bow wave), each unit kind takes its model and side-texture
// row (a squadron its leading plane's, a submarine that carries nothing to fire as a torpedo), and
// the map places a marker's models at its size over the unit, the low-detail one at the wide levels.
#include "screens/map/Map.h"
#include "screens/map/MapModelInstance.h"
#include "screens/map/MapModelTables.h"

#include "core/window/Win32Window.h"
#include "render/Material.h"
#include "scene/Camera.h"
#include "render/ShaderDefinition.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "support/ModelFiles.h"
#include "support/NetTestEntity.h"
#include "tools/model/MapModels.h"
#include "units/air/PlaneSquadron.h"
#include "units/devices/Gun.h"
#include "units/naval/Submarine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Every map file in a fresh data folder, the map's two model shaders beside them.
struct sMapFiles {
    sMapFiles() {
        for (const auto& [name, bytes] : BuildMapModels())
            files.folder.Write(name, std::string(bytes.begin(), bytes.end()));
        files.folder.Write("shaderfx/gui/mapmodel.shfx", "-- shader\n");
        files.folder.Write("shaderfx/gui/map_bowwave_alphablend.shfx", "-- shader\n");
        tables.Load();
    }
    cModelFolder files;
    MapModelTables tables;
};

std::string ShaderOf(const cMaterial* material) {
    const cShaderDefinition* definition = material ? material->GetShaderDefinition() : nullptr;
    return definition ? definition->GetName().CStr() : "";
}

std::unique_ptr<cNetTestEntity> Unit(int32_t type, int32_t family) {
    auto unit = std::make_unique<cNetTestEntity>();
    unit->SetTypeCode(type);
    unit->typeCode = family;
    return unit;
}

} // namespace

TEST(MapModelTest, AShipsModelHasItsSideMaterialAndItsBowWave) {
    sMapFiles map;
    cModelResource* destroyer = map.tables.Model(7);
    ASSERT_NE(destroyer, nullptr);
    cRefPtr<cModelInstance> instance;
    c3dNode* root = nullptr;
    c3dObject* object = nullptr;
    cMaterial* material = nullptr;
    ASSERT_TRUE(CreateMapModelNode(destroyer, nullptr, instance, root, object, material, nullptr));
    // The root carries the mesh: it is the shape itself.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<c3dNode*>(object), root);
    ASSERT_EQ(object->GetMesh()->GetSubsetCount(), 2);
    EXPECT_NE(ShaderOf(material).find("mapmodel"), std::string::npos) << ShaderOf(material);
    cMaterial* wave = FindSubsetMaterialByShaderName(object, "alphablend");
    ASSERT_NE(wave, nullptr);
    EXPECT_NE(wave, material);
    EXPECT_EQ(FindSubsetMaterialByShaderName(object, "mapmodel"), material) << "the first in subset order";
    EXPECT_EQ(FindSubsetMaterialByShaderName(object, "nothing"), nullptr);
    EXPECT_EQ(FindSubsetMaterialByShaderName(nullptr, "mapmodel"), nullptr);
    ReleaseMapModelNode(instance, root);
    EXPECT_EQ(root, nullptr);

    // A plane has no bow wave; asked for one it has no material.
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    MapModelInstance arrow(nullptr, map.tables.leaderArrowModel.Get(), red, false);
    ASSERT_NE(arrow.material, nullptr);
    EXPECT_FLOAT_EQ(arrow.material->GetColorBlock()->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(arrow.material->GetColorBlock()->diffuse[1], 0.0f);
    EXPECT_FLOAT_EQ(arrow.material->GetColorBlock()->diffuse[3], 0.5f);
    MapModelInstance fighter(nullptr, map.tables.Model(19), red, true);
    EXPECT_NE(fighter.object, nullptr);
    EXPECT_EQ(fighter.material, nullptr);
    // No model: nothing, and nothing to release.
    MapModelInstance none(nullptr, nullptr, red, false);
    EXPECT_EQ(none.root, nullptr);
}

TEST(MapModelTest, EachKindTakesItsModelAndSideRow) {
    sMapFiles map;
    const MapModelTables& t = map.tables;
    auto destroyer = Unit(7, EntityType::kShip);
    auto torpedo = Unit(43, -1);
    auto mine = Unit(52, -1);
    auto airfield = Unit(69, -1);
    auto fort = Unit(EntityType::kLandFort, -1);
    auto lorry = Unit(25, -1);
    auto fighter = Unit(19, EntityType::kPlane);
    MPlaneSquadron squadron;
    squadron.SetPlane(0, fighter.get());
    struct sCase {
        SEntity* unit;
        int32_t typeCode;
        int32_t row;
        cModelResource* model;
        cModelResource* low;
    };
    const sCase cases[] = {
        {destroyer.get(), 7, MapModelTables::kShipRow, t.Model(7), t.LowModel(7)},
        {torpedo.get(), 43, MapModelTables::kBulletRow, t.Model(43), nullptr},
        {mine.get(), 52, MapModelTables::kBulletRow, t.Model(52), nullptr},
        {airfield.get(), 69, MapModelTables::kBuildingRow, t.Model(69), nullptr},
        {fighter.get(), 19, MapModelTables::kPlaneRow, t.Model(19), t.LowModel(19)},
        // The squadron is drawn as its leading plane.
        {&squadron, 19, MapModelTables::kPlaneRow, t.Model(19), t.LowModel(19)},
        // A fort of no kind and a kind without a map model have none.
        {fort.get(), EntityType::kLandFort, MapModelTables::kBuildingRow, nullptr, nullptr},
        {lorry.get(), 25, MapModelTables::kNoRow, nullptr, nullptr},
    };
    for (const sCase& c : cases) {
        const MapModelTables::sChoice choice = t.ChooseModel(*c.unit);
        EXPECT_EQ(choice.typeCode, c.typeCode) << c.unit->TypeCode();
        EXPECT_EQ(choice.row, c.row) << c.unit->TypeCode();
        EXPECT_EQ(choice.model, c.model) << c.unit->TypeCode();
        EXPECT_EQ(choice.lowModel, c.low) << c.unit->TypeCode();
        EXPECT_FALSE(choice.torpedoLook);
    }
    ASSERT_NE(t.Model(7), nullptr);
    ASSERT_NE(t.LowModel(19), nullptr);
    EXPECT_NE(t.Model(7), t.Model(43));
    squadron.SetPlane(0, nullptr);
}

TEST(MapModelTest, ASubmarineWithoutTorpedoesIsDrawnAsATorpedoInBulletColours) {
    sMapFiles map;
    MSubmarine submarine;
    MapModelTables::sChoice choice = map.tables.ChooseModel(submarine);
    EXPECT_TRUE(choice.torpedoLook);
    EXPECT_EQ(choice.typeCode, 43);
    EXPECT_EQ(choice.model, map.tables.Model(43));
    EXPECT_EQ(choice.row, MapModelTables::kBulletRow);

    // Torpedoes in its tubes make it a submarine again, in ship colours.
    MGun tube;
    tube.fireModeStates.resize(1);
    tube.fireModeStates[0].ammo = 4;
    submarine.gunLists[7].push_back(&tube);
    choice = map.tables.ChooseModel(submarine);
    EXPECT_FALSE(choice.torpedoLook);
    EXPECT_EQ(choice.model, map.tables.Model(8));
    EXPECT_EQ(choice.row, MapModelTables::kShipRow);
    // An empty tube counts as none.
    tube.fireModeStates[0].ammo = 0;
    EXPECT_TRUE(map.tables.ChooseModel(submarine).torpedoLook);
    submarine.gunLists[7].clear();
}

TEST(MapModelTest, AMarkersModelsStandOverTheUnitAtTheMarkerSize) {
    sMapFiles map;
    auto ship = Unit(7, EntityType::kShip);
    ship->SetLocalPosition(cVector3{100.0f, 0.0f, 200.0f});
    float fade = 1.0f;
    MapUnitMarker marker(ship.get(), &map.tables, nullptr, &fade, 0);
    ASSERT_NE(marker.mainRoot, nullptr);
    ASSERT_NE(marker.lowRoot, nullptr);
    ASSERT_NE(marker.alphaMaterial, nullptr);
    EXPECT_EQ(marker.sideRow, MapModelTables::kShipRow);
    // Until the first update the models stand at a thousandth of their size.
    EXPECT_NEAR(marker.mainRoot->GetWorldMatrix().m[0][0], 0.001f, 1e-7f);

    GIMap screen;
    screen.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
    screen.markerSize = 0.6f;
    marker.colour[0] = 0.25f;
    marker.dissolve = 0.5f;
    // At level 2 the full model shows, raised by 1500 and scaled to the marker.
    screen.startLevel = 2.0f;
    screen.PlaceModels(marker);
    const cMatrix4& main = marker.mainRoot->GetWorldMatrix();
    EXPECT_NEAR(main.m[0][0], 0.6f, 1e-6f);
    EXPECT_NEAR(main.m[2][2], 0.6f, 1e-6f);
    EXPECT_NEAR(main.m[3][0], 100.0f, 1e-4f);
    EXPECT_NEAR(main.m[3][1], 1500.0f, 1e-4f);
    EXPECT_NEAR(main.m[3][2], 200.0f, 1e-4f);
    EXPECT_FLOAT_EQ(marker.mainRoot->GetDissolve(), 0.5f);
    EXPECT_FLOAT_EQ(marker.lowRoot->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(marker.mainMaterial->GetColorBlock()->diffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(marker.lowMaterial->GetColorBlock()->diffuse[0], 0.25f);
    // A ship at rest has no bow wave.
    EXPECT_FLOAT_EQ(marker.alpha, 0.0f);

    // At the wide levels the low-detail model takes over, flat and 3000 up.
    screen.startLevel = 1.0f;
    screen.PlaceModels(marker);
    EXPECT_FLOAT_EQ(marker.mainRoot->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(marker.lowRoot->GetDissolve(), 0.5f);
    const cMatrix4& low = marker.lowRoot->GetWorldMatrix();
    EXPECT_NEAR(low.m[3][1], 3000.0f, 1e-4f);
    EXPECT_NEAR(low.m[1][1], 0.6f, 1e-6f);
    EXPECT_NEAR(low.m[2][2], 0.6f, 1e-6f);

    // The frames of the bow wave: six a second, three in turn.
    EXPECT_EQ(GIMap::BowWaveFrame(0.1f), 0);
    EXPECT_EQ(GIMap::BowWaveFrame(0.2f), 1);
    EXPECT_EQ(GIMap::BowWaveFrame(0.4f), 2);
    EXPECT_EQ(GIMap::BowWaveFrame(0.5f), 0);
}

TEST(MapModelTest, ATorpedoLookSubmarineIsTwiceAsWide) {
    sMapFiles map;
    MSubmarine submarine;
    float fade = 1.0f;
    MapUnitMarker marker(&submarine, &map.tables, nullptr, &fade, 0);
    ASSERT_TRUE(marker.torpedoLook);
    ASSERT_NE(marker.mainRoot, nullptr);
    GIMap screen;
    screen.markerSize = 0.5f;
    screen.startLevel = 3.0f;
    screen.PlaceModels(marker);
    EXPECT_NEAR(marker.mainRoot->GetWorldMatrix().m[0][0], 1.0f, 1e-6f);
    EXPECT_NEAR(marker.mainRoot->GetWorldMatrix().m[1][1], 0.5f, 1e-6f);
    EXPECT_EQ(marker.lowRoot, nullptr);
}

TEST(MapModelTest, TheLeaderArrowStartsStrongForANewLeaderAndSettles) {
    sMapFiles map;
    GIMap screen;
    screen.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
    screen.EnsureScene();
    auto follower = Unit(7, EntityType::kShip);
    auto leader = Unit(7, EntityType::kShip);
    leader->SetLocalPosition(cVector3{1000.0f, 0.0f, 0.0f});
    MapUnitMarker marker(follower.get());
    marker.known = true;
    marker.formationLeader = leader.get();
    marker.lastLeader = nullptr;
    const cVector3 p{0.0f, 0.0f, 0.0f};
    screen.UpdateLeaderArrow(marker, p);
    ASSERT_NE(marker.leaderArrow, nullptr);
    ASSERT_NE(marker.leaderArrow->root, nullptr);
    // 75 off each end (a tenth of 1000, at most 75), 850 long at a tenth: scale 85; 200 wide for a
    // new leader, raised by 1200, pointing along +x.
    const cMatrix4& m = marker.leaderArrow->root->GetWorldMatrix();
    EXPECT_NEAR(m.m[0][0], 85.0f, 1e-3f);
    EXPECT_NEAR(m.m[2][2], 200.0f, 1e-3f);
    EXPECT_NEAR(m.m[3][0], 75.0f, 1e-3f);
    EXPECT_NEAR(m.m[3][1], 1200.0f, 1e-3f);
    // Then it eases: width by a fifth and alpha by a twentieth of the way to 50 and 0.2.
    EXPECT_NEAR(marker.leaderArrowWidth, 170.0f, 1e-4f);
    EXPECT_NEAR(marker.leaderArrow->alpha, 0.96f, 1e-5f);
    marker.lastLeader = leader.get();
    screen.UpdateLeaderArrow(marker, p);
    EXPECT_NEAR(marker.leaderArrowWidth, 146.0f, 1e-4f);
    EXPECT_NEAR(marker.leaderArrow->alpha, 0.922f, 1e-5f);

    // Leader and follower on one point, an unknown unit, a leader of its own: no arrow.
    leader->SetLocalPosition(cVector3{0.0f, 0.0f, 0.0f});
    screen.UpdateLeaderArrow(marker, p);
    EXPECT_EQ(marker.leaderArrow, nullptr);
    leader->SetLocalPosition(cVector3{0.0f, 0.0f, 400.0f});
    marker.known = false;
    screen.UpdateLeaderArrow(marker, p);
    EXPECT_EQ(marker.leaderArrow, nullptr);
    marker.known = true;
    marker.formationLeader = marker.lastLeader = follower.get();
    screen.UpdateLeaderArrow(marker, p);
    EXPECT_EQ(marker.leaderArrow, nullptr);

    // An arrow made for a leader it had already starts narrow and faint; turned to +z it points up
    // the map (yaw -pi/2).
    marker.formationLeader = marker.lastLeader = leader.get();
    screen.UpdateLeaderArrow(marker, p);
    ASSERT_NE(marker.leaderArrow, nullptr);
    EXPECT_NEAR(marker.leaderArrowWidth, 50.0f, 1e-4f);
    EXPECT_NEAR(marker.leaderArrow->alpha, 0.2f, 1e-5f);
    const cMatrix4& up = marker.leaderArrow->root->GetWorldMatrix();
    EXPECT_NEAR(up.m[3][2], 40.0f, 1e-3f) << "a tenth of 400 off the follower";
    EXPECT_NEAR(std::fabs(up.m[0][2]), 32.0f, 1e-3f) << "the length axis along z: 0.1 x (400 - 80)";
    EXPECT_NEAR(up.m[0][0], 0.0f, 1e-3f);
}

TEST(MapViewTest, OnAWideDisplayTheViewReachesIntoTheSideStripsAndARangeStaysRound) {
    sMapFiles map; // its renderer's back buffer is 64 x 48
    struct cWideWindow : cWin32Window {
        using cWindowBase::ApplySize;
    } window;
    window.ApplySize(false, 1280, 720, 16.0f / 9.0f);
    ASSERT_TRUE(window.IsWideScreen());
    GIMap screen;
    screen.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
    screen.EnsureScene();
    screen.RenderScene();
    ASSERT_NE(screen.GetCamera(), nullptr);
    const cMatrix4& projection = screen.GetCamera()->GetProjectionMatrix();
    // The view's right edge stands where the GUI's x = 1 does, three quarters of the way from the
    // middle to the right of a 16:9 picture widened over 4:3 ...
    EXPECT_NEAR(projection.m[0][0] * screen.viewWidth * 0.5f, 0.75f, 1e-5f);
    // ... and a world unit is as many pixels across as down the back buffer.
    EXPECT_NEAR(projection.m[0][0] * 64.0f, projection.m[1][1] * 48.0f, 1e-7f);
}
