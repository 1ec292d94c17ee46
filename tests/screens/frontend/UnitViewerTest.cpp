// The unit viewer over a small data folder of its own, mounted as the application mounts its
// data (with the file store): class tables in the autoload scripts that the viewer's set-up runs,
// a class archive, and models written by the model builder's writer, loaded by the resource
// manager on the model-loading thread over the scripted device.
#include "screens/frontend/UnitViewer.h"

#include "core/math/MatrixAngles.h"
#include "core/math/Scalar.h"
#include "files/FileStore.h"
#include "files/FileSystemX86.h"
#include "files/PhysicalDirectoryX86.h"
#include "render/RenderBatchManager.h"
#include "render/Simple3dSceneHandler.h"
#include "scene/Scene.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneResourceTypes.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DebugLogCapture.h"
#include "support/ModelFiles.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "tools/model/DemoModels.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace {

// The classes: 3 a ship with two gun platforms on the hull's slots 0 and 1 (the second at rest a
// quarter turn off the bow) and a third platform whose slot the hull lacks; 5 an aircraft.
constexpr const char* kVehicleClasses = R"lua(
VehicleClass = {
  [3] = { Type = "Destroyer", Mesh = "units/test/ship.mmod",
          Platforms = {
            [0] = { Gun = { 40 }, RestAngles = { 0 } },
            [1] = { Gun = { 40 }, RestAngles = { 1.5707963 } },
            [2] = { Gun = { 40 } },
            [4] = { Gun = { 41 } },
          } },
  [5] = { Type = "Fighter", Mesh = "units/test/plane.mmod", UnitlibViewDistance = 250 },
  [6] = { Type = "Cargo", Mesh = "units/test/bare.mmod" },
  [7] = { Type = "Fighter", Mesh = "units/fighter/fighter.mmod", PartAnims = { Wings = { 30, 40, 3 } } },
  [8] = { Type = "Submarine", Mesh = "units/test/sub.mmod" },
  [9] = { Type = "Destroyer", Mesh = "units/test/sub.mmod" },
}
)lua";
constexpr const char* kDeviceClasses = R"lua(
DeviceClass = { [40] = { Mesh = "units/test/gun.mmod" }, [41] = { Type = "NoMesh" } }
)lua";

cMatrix4 At(float x, float y, float z) {
    cMatrix4 m;
    m.SetTranslation({x, y, z});
    return m;
}

// A hull of one mesh with a break-off section (intact, wreck and a loose plate), an inside part
// and the two gun slots facing the bow (position, a point to its right, a point ahead).
void WriteShip(cModelWriter& w) {
    w.Begin("Resource");
    w.Mesh("Mesh", FanMesh(6));
    PointList(w, "slot", 0, {{0, 5, 38}, {1, 5, 38}, {0, 5, 39}});
    PointList(w, "slot", 1, {{0, 5, -40}, {1, 5, -40}, {0, 5, -39}});
    PointList(w, "slot", 4, {{0, 5, 0}, {1, 5, 0}, {0, 5, 1}});
    w.End();
    w.Hierarchy({{-1, "ship", {}, {0}, 0, std::array<float, 4>{0, 4, 0, 53}},
                 {0, "ep_fizika_00", {}, {}, 0, {}},
                 {0, "roncs_fizika_00", {}, {}, 0, {}},
                 {0, "fizika_00_1", At(1, 9, 11), {}, 0, {}}});
    w.BoundingBox({-5, -4, -53}, {5, 13, 53});
}

void WriteGun(cModelWriter& w) {
    w.Begin("Resource");
    w.Mesh("Mesh", FanMesh(4));
    w.End();
    w.Hierarchy({{-1, "gun", {}, {0}, 0, {}}});
    w.BoundingBox({-1, 0, -1}, {1, 2, 3});
}

// A hull whose root is a plain node without a bounding sphere, with the file's bounding box.
void WriteBareHull(cModelWriter& w) {
    w.Begin("Resource");
    w.Mesh("Mesh", FanMesh(4));
    w.End();
    w.Hierarchy({{-1, "bare", {}, {}, 0, {}}, {0, "hull", {}, {0}, 0, {}}});
    w.BoundingBox({-5, -4, -53}, {5, 13, 53});
}

// A boat with a waterline band and a wake plane: a submarine's hides both, a surface ship's not.
void WriteSub(cModelWriter& w) {
    w.Begin("Resource");
    w.Mesh("Mesh", FanMesh(4));
    w.End();
    w.Hierarchy({{-1, "boat", {}, {0}, 0, std::array<float, 4>{0, 0, 0, 20}},
                 {0, "waterline", {}, {0}, 0, {}},
                 {1, "wake_water_fx", {}, {}, 0, {}},
                 {0, "tower", {}, {}, 0, {}}});
    w.BoundingBox({-2, -2, -20}, {2, 4, 20});
}

void WritePlane(cModelWriter& w) {
    w.Begin("Resource");
    w.Mesh("Mesh", FanMesh(4));
    w.End();
    w.Hierarchy({{-1, "plane", {}, {0}, 0, std::array<float, 4>{5, 1, -2, 6}}});
    w.BoundingBox({2, 0, -6}, {8, 2, 2});
}

class UnitViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("mpak/Class_3.mpak", std::string(4096, 'x'));
        folder.Write("mpak/Class_5.mpak", std::string(4096, 'y'));
        folder.Write("scripts/datatables/autoload/vehicleclass.lua", kVehicleClasses);
        folder.Write("scripts/datatables/autoload/deviceclass.lua", kDeviceClasses);
        folder.Write("units/test/ship.mmod", cModelFolder::Build(WriteShip, 12));
        folder.Write("units/test/gun.mmod", cModelFolder::Build(WriteGun, 12));
        folder.Write("units/test/plane.mmod", cModelFolder::Build(WritePlane, 12));
        folder.Write("units/test/bare.mmod", cModelFolder::Build(WriteBareHull, 12));
        folder.Write("units/test/sub.mmod", cModelFolder::Build(WriteSub, 12));
        const std::vector<uint8_t> fighter = BuildFighter();
        folder.Write("units/fighter/fighter.mmod", std::string(fighter.begin(), fighter.end()));
        folder.Write("mpak/Class_7.mpak", std::string(4096, 'z'));
        folder.Write("mpak/Class_own_7.mpak", std::string(4096, 'z'));
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->AddDeviceFactory(cFileStoreFactory::GetOrCreate());
        disk = static_cast<cPhysicalDirectoryX86*>(
            fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1));
        ASSERT_NE(disk, nullptr);
        ASSERT_EQ(fileSystem->Mount("filestore", ".", 300, false, -1), GetFileStore());
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());
        RegisterSceneResourceTypes();
        context.Open(cScriptContext::kMaskBaseTable);
        SetGameScriptContext(&context);
        viewer = std::make_unique<cUnitViewer>(scene);
        viewer->SetupViewer();
    }
    void TearDown() override {
        viewer.reset();
        delete cModelLoadQueue::Instance();
        GetFileStore()->ClearStore();
        GetRenderBatchManager()->DeleteAll();
        scene.Release();
        SetGameScriptContext(nullptr);
        context.Close();
    }
    // One application frame: the file system's step, then the queue's.
    void Frame() {
        disk->WaitForPendingReads();
        fileSystem->Tick();
        GetModelLoadQueue()->Update();
    }
    // Frames until the queue is empty (each model takes a load on the thread).
    void FrameUntilDone() {
        // Generous: a loaded machine runs the sanitized loads slowly.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (GetModelLoadQueue()->RequestCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(GetModelLoadQueue()->RequestCount(), 0);
    }
    void Run(const char* script) { ASSERT_EQ(context.DoString(script), 0) << script; }
    static bool Hidden(const c3dNode* node) {
        const cVector3 at = node->GetLocalMatrix().Translation();
        return at.x == cUnitViewer::kHiddenPosition && at.y == cUnitViewer::kHiddenPosition &&
               at.z == cUnitViewer::kHiddenPosition;
    }
    static c3dNode* FindNode(c3dNode* node, const std::string& name) {
        if (!node) return nullptr;
        if (name == node->GetName().CStr()) return node;
        for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
            if (c3dNode* found = FindNode(child, name)) return found;
        return nullptr;
    }
    c3dNode* HullRoot() const { return viewer->MainModel()->Resource()->GetRootNode(); }
    // Whether the viewer's scene draws a node of that name (under any of its roots).
    bool SceneDraws(const std::string& name) const {
        for (c3dNode* root = scene.GetScene()->GetFirstRoot(); root; root = root->GetNextSibling())
            if (FindNode(root, name)) return true;
        return false;
    }

    cScriptedRenderer renderer;
    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    cPhysicalDirectoryX86* disk = nullptr;
    cScriptContext context;
    Simple3dSceneHandler scene;
    std::unique_ptr<cUnitViewer> viewer;
    cDebugLogCapture log;
};

} // namespace

TEST(UnitViewerRules, ShipTypesRestAnglesAndTheCirclingCamera) {
    for (const char* ship : {"MotherShip", "battleship", "CRUISER", "Cargo", "Destroyer", "TorpedoBoat",
                             "LandingShip", "submarine"})
        EXPECT_FALSE(cUnitViewer::IsAircraftType(cString(ship))) << ship;
    for (const char* other : {"Fighter", "unknown", "", "Destroyers"})
        EXPECT_TRUE(cUnitViewer::IsAircraftType(cString(other))) << other;

    cScriptContext lua;
    lua.Open(cScriptContext::kMaskBaseTable);
    ASSERT_EQ(lua.DoString("a = { RestAngles = { 3.0, 1.0 }, Windows = { { MinHorzAngle = -0.5, MaxHorzAngle = 1.5 } } }\n"
                           "b = { Windows = { { MinHorzAngle = -0.5, MaxHorzAngle = 1.5 } } }\n"
                           "c = { Windows = 5 }\n"),
              0);
    EXPECT_FLOAT_EQ(cUnitViewer::PlatformRestAngle(lua.Globals().Field("a")), 3.0f);
    EXPECT_FLOAT_EQ(cUnitViewer::PlatformRestAngle(lua.Globals().Field("b")), 0.5f);
    EXPECT_FLOAT_EQ(cUnitViewer::PlatformRestAngle(lua.Globals().Field("c")), 0.0f);
    lua.Close();

    // (d, d/3 + h, 0) at clock 0; a quarter turn (angle -pi/2) after 3 pi / 2 seconds.
    const cVector3 start = cUnitViewer::CameraEye(90.0f, 50.0f, 0.0f);
    EXPECT_FLOAT_EQ(start.x, 90.0f);
    EXPECT_FLOAT_EQ(start.y, 80.0f);
    EXPECT_FLOAT_EQ(start.z, 0.0f);
    const cVector3 quarter = cUnitViewer::CameraEye(90.0f, 0.0f, 1.5f * kPi);
    EXPECT_NEAR(quarter.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(quarter.y, 30.0f);
    EXPECT_NEAR(quarter.z, 90.0f, 1e-4f);
}

TEST_F(UnitViewerTest, TheDestroyerLoadsItsHullThenBothGunsOnTheirSlots) {
    // The set-up ran the folder's class tables.
    ASSERT_TRUE(context.Globals().Field("VehicleClass").IsTable());
    ASSERT_TRUE(context.Globals().Field("DeviceClass").IsTable());
    EXPECT_EQ(viewer->viewedClass, 1);
    EXPECT_STREQ(cUnitViewer::ArchivePathFor(3).CStr(), "mpak/Class_3.mpak");

    viewer->viewMode = 1;
    viewer->viewedClass = 3;
    viewer->ShowSelectedVehicle();
    EXPECT_EQ(viewer->ShownClassId(), 3);
    EXPECT_TRUE(log.Has("+ShowSelectedVehicle"));
    FrameUntilDone();

    ASSERT_EQ(viewer->ModelParts().size(), 3u);
    EXPECT_EQ(viewer->ModelParts()[0]->kind, UnitModelPart::kHull);
    EXPECT_EQ(viewer->ModelParts()[1]->kind, UnitModelPart::kGun);
    EXPECT_EQ(viewer->ModelParts()[2]->kind, UnitModelPart::kGun);
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("ModelLoadedCallback actdata: \"units/test/ship.mmod\""));
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("ModelLoadedCallback actdata: \"units/test/gun.mmod\""));
    EXPECT_TRUE(log.Has("GIAchievements::ModelLoadedCallback:Type=Destroyer Ship"));
    EXPECT_FALSE(cDebugLogCapture::HasPrefix("ERROR:MPAK"));
    EXPECT_FALSE(viewer->IsAircraft());

    // A ship floats at the origin and is seen from 1.5 times its bounding radius.
    const cVector4 sphere = HullRoot()->GetWorldBoundingSphere();
    EXPECT_FLOAT_EQ(sphere.w, 53.0f);
    EXPECT_FLOAT_EQ(viewer->defaultViewDistance, 79.5f);
    EXPECT_FLOAT_EQ(viewer->viewDistance, viewer->defaultViewDistance);
    EXPECT_EQ(HullRoot()->GetLocalMatrix().Translation().y, 0.0f);

    // The forward gun stands on slot 0 facing the bow; the aft gun on slot 1, turned by minus its
    // rest angle of a quarter turn: its forward axis (-sin a, 0, cos a) = (-1, 0, 0).
    const cMatrix4& forward = viewer->ModelParts()[1]->localMatrix;
    const cMatrix4& aft = viewer->ModelParts()[2]->localMatrix;
    EXPECT_FLOAT_EQ(forward.Translation().z, 38.0f);
    EXPECT_FLOAT_EQ(forward.Translation().y, 5.0f);
    EXPECT_NEAR(forward.Axis(2).z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(aft.Translation().z, -40.0f);
    EXPECT_NEAR(aft.Axis(2).x, -1.0f, 1e-5f);
    EXPECT_NEAR(aft.Axis(2).z, 0.0f, 1e-5f);
    EXPECT_NEAR(aft.Axis(1).y, 1.0f, 1e-5f);
    // Both hang under the hull.
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(viewer->ModelParts()[i]->model->Resource()->GetRootNode()->GetParent(), HullRoot());

    // The loose parts of the break-off sections and the hull's inside are moved away; the intact
    // sections stay.
    EXPECT_TRUE(Hidden(FindNode(HullRoot(), "fizika_00_1")));
    EXPECT_TRUE(Hidden(FindNode(HullRoot(), "roncs_fizika_00")));
    EXPECT_FALSE(Hidden(FindNode(HullRoot(), "ep_fizika_00")));

    // Asking again for the class shown changes nothing.
    viewer->ShowSelectedVehicle();
    EXPECT_EQ(GetModelLoadQueue()->RequestCount(), 0);
    EXPECT_EQ(viewer->ModelParts().size(), 3u);

    // Hiding drops every model, and the scene no longer draws them.
    EXPECT_TRUE(SceneDraws("ship"));
    EXPECT_TRUE(SceneDraws("gun"));
    viewer->viewedClass = cUnitViewer::kNoClass;
    viewer->ShowSelectedVehicle();
    EXPECT_FALSE(SceneDraws("ship"));
    EXPECT_FALSE(SceneDraws("gun"));
    EXPECT_TRUE(viewer->ModelParts().empty());
    EXPECT_EQ(viewer->MainModel(), nullptr);
    EXPECT_EQ(viewer->ShownClassId(), cUnitViewer::kNoClass);
}

TEST_F(UnitViewerTest, SwitchingClassWhileLoadingShowsNothingOfTheFirst) {
    Run("VehicleClass[70] = { Type = 'Destroyer', Mesh = 'units/test/ship.mmod', UnitlibViewDistance = 250 }");
    viewer->viewedClass = 3;
    viewer->ShowSelectedVehicle();
    Frame();
    Frame();
    // Class 70 has no archive: the stand-in is asked for; the store refuses it and the models
    // come from the loose files.
    viewer->viewedClass = 70;
    viewer->ShowSelectedVehicle();
    EXPECT_TRUE(log.Has("ERROR:MPAK files not found for class 70!!!"));
    EXPECT_TRUE(viewer->ModelParts().empty());
    FrameUntilDone();
    // Only class 70's hull: no part of class 3 and none of its guns (70 has no platforms).
    ASSERT_EQ(viewer->ModelParts().size(), 1u);
    EXPECT_EQ(viewer->ModelParts()[0]->classId, 70);
    EXPECT_EQ(HullRoot()->GetFirstChild() != nullptr, true);
    for (c3dNode* child = HullRoot()->GetFirstChild(); child; child = child->GetNextSibling())
        EXPECT_STRNE(child->GetName().CStr(), "gun");
    EXPECT_FLOAT_EQ(viewer->viewDistance, 250.0f);
}

TEST_F(UnitViewerTest, AnAircraftIsLiftedAndCentredAndAViewDistanceOfTheClassWins) {
    viewer->viewMode = 1;
    viewer->viewedClass = 5;
    viewer->ShowSelectedVehicle();
    FrameUntilDone();
    ASSERT_EQ(viewer->ModelParts().size(), 1u);
    EXPECT_TRUE(viewer->IsAircraft());
    EXPECT_TRUE(log.Has("GIAchievements::ModelLoadedCallback:Type=Fighter NotShip!"));
    const cVector4 sphere = HullRoot()->GetWorldBoundingSphere();
    EXPECT_FLOAT_EQ(sphere.w, 6.0f);
    EXPECT_FLOAT_EQ(viewer->defaultViewDistance, 18.0f);
    EXPECT_FLOAT_EQ(viewer->viewDistance, 250.0f);
    const cVector3 at = viewer->ModelParts()[0]->localMatrix.Translation();
    // Lifted by 50 and moved so that its bounding sphere's centre (5, -2 across) is over the
    // origin, where the camera looks.
    EXPECT_FLOAT_EQ(at.x, -5.0f);
    EXPECT_FLOAT_EQ(at.y, 50.0f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    EXPECT_FLOAT_EQ(sphere.x, 0.0f);
    EXPECT_FLOAT_EQ(sphere.z, 0.0f);
}

TEST_F(UnitViewerTest, AMeshThatCannotLoadIsDroppedWithItsGuns) {
    Run("VehicleClass[3] = { Type = 'Destroyer', Mesh = 'units/none/none.mmod', Platforms = { [0] = { Gun = { 40 } } } }");
    viewer->viewedClass = 3;
    viewer->ShowSelectedVehicle();
    FrameUntilDone();
    EXPECT_TRUE(viewer->ModelParts().empty());
    EXPECT_EQ(viewer->MainModel(), nullptr);
}

TEST_F(UnitViewerTest, TheDrawingFollowsTheClockOnlyInTheThreeDView) {
    viewer->BuildViewerScene();
    ASSERT_NE(viewer->GetWaterEnvironment(), nullptr);
    cCamera* camera = scene.GetCamera();
    ASSERT_NE(camera, nullptr);
    const cMatrix4 before = camera->GetViewMatrix();
    const int32_t widthBefore = viewer->ViewportWidth();
    viewer->viewDistanceValue = 120.0f;
    viewer->DrawViewer(1.0f);
    EXPECT_FLOAT_EQ(viewer->viewDistance, 120.0f);
    EXPECT_EQ(camera->GetViewMatrix(), before);
    EXPECT_EQ(viewer->ViewportWidth(), widthBefore);

    viewer->viewMode = 1;
    viewer->DrawViewer(0.0f);
    // At clock 0 the eye is at (120, 40, 0) looking at the origin: the origin lies 126.5 ahead.
    cMatrix4 inverse;
    MatrixInverse(inverse, camera->GetViewMatrix());
    EXPECT_NEAR(inverse.Translation().x, 120.0f, 1e-3f);
    EXPECT_NEAR(inverse.Translation().y, 40.0f, 1e-3f);
    EXPECT_NEAR(inverse.Translation().z, 0.0f, 1e-3f);
    EXPECT_EQ(viewer->ViewportWidth(), 64);
    EXPECT_EQ(viewer->ViewportHeight(), 48);
}

// A hull whose root carries no bounding sphere is seen from 1.5 times the radius of the sphere round
// its file's bounding box: half its diagonal (5, 8.5, 53), centred at (0, 4.5, 0).
TEST_F(UnitViewerTest, AHullWithoutABoundingSphereIsSeenFromTheSphereRoundItsBox) {
    viewer->viewedClass = 6;
    viewer->ShowSelectedVehicle();
    FrameUntilDone();
    ASSERT_EQ(viewer->ModelParts().size(), 1u);
    EXPECT_NEAR(viewer->defaultViewDistance, 1.5f * std::sqrt(25.0f + 72.25f + 2809.0f), 1e-3f);
    EXPECT_FLOAT_EQ(viewer->viewDistance, viewer->defaultViewDistance);
}

// The tool-made fighter: its spinning rotor is kept and shown, the still blades and the broken-off
// wing are hidden, and the model takes the pose of its wings' first frame (30: half folded, gear
// down) instead of its rest frame (gear up). The rotor then spins -2t about its own Z axis and
// stays where it was.
TEST_F(UnitViewerTest, TheFighterSpinsItsRotorAndStandsInItsWingsPose) {
    viewer->viewMode = 1;
    // The class's own archive comes before the shared one.
    EXPECT_STREQ(cUnitViewer::ArchivePathFor(7).CStr(), "mpak/Class_own_7.mpak");
    viewer->viewedClass = 7;
    viewer->ShowSelectedVehicle();
    FrameUntilDone();
    ASSERT_EQ(viewer->ModelParts().size(), 1u);
    ASSERT_TRUE(viewer->IsAircraft());
    c3dNode* root = HullRoot();
    ASSERT_EQ(viewer->Rotors().size(), 1u);
    c3dNode* rotor = viewer->Rotors()[0];
    EXPECT_STREQ(rotor->GetName().CStr(), "rotor");
    EXPECT_EQ(rotor->GetDissolve(), 1.0f);
    EXPECT_EQ(FindNode(root, "rotor_still")->GetDissolve(), 0.0f);
    EXPECT_EQ(FindNode(root, "jobbszarny letorik")->GetDissolve(), 0.0f);
    EXPECT_EQ(FindNode(root, "balszarny letorik")->GetDissolve(), 0.0f);
    // Frame 30 of the fighter: the gear is down (roll 0, -1.5 when up) and the wing half folded.
    EXPECT_NEAR(MatrixToYawPitchRoll(FindNode(root, "gear_l")->GetLocalMatrix()).z, 0.0f, 1e-4f);
    EXPECT_NEAR(MatrixToYawPitchRoll(FindNode(root, "lwing")->GetLocalMatrix()).z, 0.7f, 1e-4f);

    const cVector3 hub = rotor->GetLocalMatrix().Translation();
    viewer->DrawViewer(0.25f * kPi);
    cMatrix4 quarter;
    MatrixRotationZ(quarter, -0.5f * kPi);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_NEAR(rotor->GetLocalMatrix().m[r][c], quarter.m[r][c], 1e-5f) << r << "," << c;
    EXPECT_EQ(rotor->GetLocalMatrix().Translation(), hub);

    // A wings entry whose first value is no number shows frame 0: the gear up.
    viewer->viewedClass = cUnitViewer::kNoClass;
    viewer->ShowSelectedVehicle();
    Run("VehicleClass[7].PartAnims.Wings = { 'open' }");
    viewer->viewedClass = 7;
    viewer->ShowSelectedVehicle();
    FrameUntilDone();
    ASSERT_EQ(viewer->ModelParts().size(), 1u);
    EXPECT_NEAR(MatrixToYawPitchRoll(FindNode(HullRoot(), "gear_l")->GetLocalMatrix()).z, -1.5f, 1e-4f);
}

// A submarine hides every node whose name holds "water"; a destroyer of the same model hides none.
TEST_F(UnitViewerTest, OnlyASubmarineHidesItsWaterNodes) {
    const struct {
        int32_t classId;
        float shown;
    } cases[] = {{8, 0.0f}, {9, 1.0f}};
    for (const auto& c : cases) {
        viewer->viewedClass = c.classId;
        viewer->ShowSelectedVehicle();
        FrameUntilDone();
        ASSERT_EQ(viewer->ModelParts().size(), 1u) << c.classId;
        for (const char* name : {"waterline", "wake_water_fx"})
            EXPECT_EQ(FindNode(HullRoot(), name)->GetDissolve(), c.shown) << c.classId << " " << name;
        EXPECT_EQ(FindNode(HullRoot(), "tower")->GetDissolve(), 1.0f) << c.classId;
    }
}
