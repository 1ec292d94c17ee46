// Flying from inside: the plane hands its inner cockpit node to the renderer's cockpit view and
// hides the outer one, and turns the pilot's head by the look-around angles.
#include "PlaneFixture.h"

#include "camera/CameraEntity.h"
#include "render/PostProcessPipeline.h"
#include "render/cockpit/CockpitView.h"
#include "scene/3dNode.h"
#include "support/NamedNode.h"
#include "units/PlayerUnit.h"
#include "units/cameras/MovieUnitCameras.h"

#include <memory>

TEST_F(PlaneTest, TheCockpitViewSwapsTheCockpitNodesAndTurnsTheHead) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    cRefPtr<c3dNode> root = NamedNode("root");
    cRefPtr<c3dNode> inner = NamedNode("belsocockpit", root.Get());
    cRefPtr<c3dNode> outer = NamedNode("kulsocockpit", root.Get());
    plane->modelRoot = root.Get();
    plane->PrepareModelParts();

    // Without the renderer's cockpit view nothing changes.
    plane->EnterCockpitView();
    EXPECT_FALSE(plane->IsCockpitShown());
    EXPECT_FLOAT_EQ(outer->GetDissolve(), 1.0f);

    auto* pipeline = new cPostProcessPipeline(); // owned by the singleton registry
    cCockpitView* view = pipeline->GetCockpitView();
    ASSERT_NE(view, nullptr);
    plane->EnterCockpitView();
    EXPECT_TRUE(plane->IsCockpitShown());
    EXPECT_EQ(view->GetCockpitNode(), inner.Get());
    EXPECT_FLOAT_EQ(outer->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(outer->GetLocalMatrix().Translation().x, 100000.0f);
    EXPECT_FLOAT_EQ(inner->GetLocalMatrix().Translation().y, 0.0f);

    // Not the player's plane: the head stays put.
    plane->headYaw = 0.5f;
    plane->headPitch = 0.2f;
    plane->UpdateCockpitView();
    EXPECT_FLOAT_EQ(plane->cockpitHeadMatrix.m[2][0], 0.0f);
    // The player's: R = RotX(0.2) x RotY(-0.5). Its forward row looks left and down:
    // (-cos 0.2 sin 0.5, -sin 0.2, cos 0.2 cos 0.5) = (-0.469869, -0.198669, 0.860089); its right
    // row is (cos 0.5, 0, sin 0.5); the inverse is the transpose.
    SetPlayerUnit(plane.get());
    plane->UpdateCockpitView();
    const cMatrix4& r = plane->cockpitHeadMatrix;
    EXPECT_NEAR(r.m[2][0], -0.469869f, 1e-5f);
    EXPECT_NEAR(r.m[2][1], -0.198669f, 1e-5f);
    EXPECT_NEAR(r.m[2][2], 0.860089f, 1e-5f);
    EXPECT_NEAR(r.m[0][0], 0.877583f, 1e-5f);
    EXPECT_NEAR(r.m[0][2], 0.479426f, 1e-5f);
    EXPECT_NEAR(plane->cockpitHeadInverse.m[2][0], 0.479426f, 1e-5f);
    EXPECT_NEAR(plane->cockpitHeadInverse.m[0][2], -0.469869f, 1e-5f);
    // Small angles leave out their turn: a pitch alone.
    plane->headYaw = 0.0005f;
    plane->UpdateCockpitView();
    EXPECT_NEAR(plane->cockpitHeadMatrix.m[2][0], 0.0f, 1e-6f);
    EXPECT_NEAR(plane->cockpitHeadMatrix.m[2][1], -0.198669f, 1e-5f);

    // Back outside: the outer cockpit shows at its origin, the inner one is hidden, the view holds
    // nothing and the head is straight.
    plane->LeaveCockpitView();
    EXPECT_FALSE(plane->IsCockpitShown());
    EXPECT_EQ(view->GetCockpitNode(), nullptr);
    EXPECT_FLOAT_EQ(outer->GetDissolve(), 1.0f);
    EXPECT_FLOAT_EQ(outer->GetLocalMatrix().Translation().x, 0.0f);
    EXPECT_FLOAT_EQ(inner->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(inner->GetLocalMatrix().Translation().x, 100000.0f);
    EXPECT_TRUE(plane->cockpitHeadMatrix == cMatrix4::Identity());
    EXPECT_TRUE(plane->cockpitHeadInverse == cMatrix4::Identity());

    // A first-person unit camera of a movie seats itself in the plane: the cockpit shows while it
    // lasts, with the camera's head angles.
    cMovieUnitCameras cameras;
    MCameraEntity* camera = cameras.Create(*plane, true);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(plane->IsCockpitShown());
    EXPECT_EQ(view->GetCockpitNode(), inner.Get());
    delete camera;
    EXPECT_FALSE(plane->IsCockpitShown());
    EXPECT_EQ(view->GetCockpitNode(), nullptr);
    SetPlayerUnit(nullptr);
    plane->modelRoot = nullptr;
}
