#include "units/classes/ShipClass.h"

#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A destroyer class whose model is given rather than loaded, counting its model-point reads.
class cModelledClass : public MShipClass {
public:
    cModelledClass() : MShipClass(VehicleKind::Destroyer) {}
    void SetModel(cSceneGeometryResource* model) {
        model->AddRef();
        meshResource = model;
    }
    void InitModelPoints() override {
        ++pointReads;
        MShipClass::InitModelPoints();
    }
    void AddPlatform(int32_t number) {
        if (static_cast<int32_t>(platforms.size()) <= number)
            platforms.resize(static_cast<size_t>(number) + 1, nullptr);
        auto* platform = new MPlatformDef();
        platform->platformNumber = number;
        platforms[static_cast<size_t>(number)] = platform;
    }
    void AddCameraPositions(int32_t count) {
        movieCameraPositions = std::make_unique<MMovieCameraPositions>();
        movieCameraPositions->positions.Resize(count);
    }

    int32_t pointReads = 0;
};

class VehicleClassPrepareTest : public ::testing::Test {
protected:
    VehicleClassPrepareTest() { model.Attach(new cSceneGeometryResource("ship.mmod")); }

    // Adds a point set whose frame is placed at (x, 0, 0), facing +z.
    void AddPoints(const char* identifier, int32_t index, float x, size_t count = 3) {
        auto* points = new MAux();
        points->identifier = identifier;
        points->index = index;
        const cVector3 all[] = {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}};
        points->points.assign(all, all + count);
        model->AddResource(points);
    }

    cRefPtr<cSceneGeometryResource> model;
};

float Translation(const cMatrix4& m) {
    return m.m[3][0];
}

} // namespace

TEST_F(VehicleClassPrepareTest, ThreePointsMakeAFrameFacingAlongTheThird) {
    AddPoints("slot", 0, 2.0f);
    cModelledClass shipClass;
    shipClass.SetModel(model.Get());
    shipClass.AddPlatform(0);
    shipClass.Prepare(false);
    const cMatrix4& frame = shipClass.GetPlatform(0)->mountMatrix;
    // Forward (0, 0, 1); up (0, 0, 1) x (0, 1, 0) = (-1, 0, 0); right completes them.
    const float expected[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {2, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(frame.m[r][c], expected[r][c], 1e-6f) << r << "," << c;
}

TEST_F(VehicleClassPrepareTest, SlotsSetTheMountMatricesOnce) {
    AddPoints("slot", 1, 1.0f);
    AddPoints("slot", 1, 5.0f);
    AddPoints("slot", 2, 7.0f, 2);
    AddPoints("Slot", 3, 9.0f);
    cModelledClass shipClass;
    shipClass.SetModel(model.Get());
    for (const int32_t n : {1, 2, 3})
        shipClass.AddPlatform(n);
    // Preparing the class prepares its platforms: a closed sliver goes.
    MFiringWindow sliver;
    sliver.minHorz = 0.5f;
    sliver.maxHorz = 0.505f;
    ASSERT_TRUE(shipClass.GetPlatform(1)->InsertWindow(sliver));
    ASSERT_EQ(shipClass.GetPlatform(1)->Windows().size(), 3u);
    shipClass.Prepare(false);
    shipClass.Prepare(false);
    EXPECT_EQ(shipClass.GetPlatform(1)->Windows().size(), 2u);
    EXPECT_EQ(shipClass.pointReads, 1);
    EXPECT_TRUE(shipClass.IsPrepared());
    // The later of two sets with one number; a set of two points and a name of another case
    // leave the identity.
    EXPECT_FLOAT_EQ(Translation(shipClass.GetPlatform(1)->mountMatrix), 5.0f);
    EXPECT_FLOAT_EQ(Translation(shipClass.GetPlatform(2)->mountMatrix), 0.0f);
    EXPECT_FLOAT_EQ(shipClass.GetPlatform(2)->mountMatrix.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(Translation(shipClass.GetPlatform(3)->mountMatrix), 0.0f);
}

TEST_F(VehicleClassPrepareTest, CameraPointsFillTheFilmCameraFrames) {
    AddPoints("camera", 1, 1.0f);
    AddPoints("camera", 3, 3.0f);
    AddPoints("camera", 2, 2.0f, 2); // two points make no frame
    AddPoints("camera", 5, 5.0f);
    AddPoints("camera", 0, 8.0f);
    cModelledClass shipClass;
    shipClass.SetModel(model.Get());
    shipClass.AddCameraPositions(3);
    shipClass.Prepare(false);
    ASSERT_NE(shipClass.movieCameraPositions, nullptr);
    const CameraPositionList& positions = shipClass.movieCameraPositions->positions;
    EXPECT_FLOAT_EQ(Translation(positions[0].frame), 1.0f);
    EXPECT_FLOAT_EQ(Translation(positions[1].frame), 0.0f);
    EXPECT_FLOAT_EQ(Translation(positions[2].frame), 3.0f);
}

TEST_F(VehicleClassPrepareTest, FilmCameraPositionsGoWithoutCameraPoints) {
    struct Case {
        const char* what;
        const char* identifier;
        int32_t index;
        int32_t records;
        bool kept;
    };
    const Case cases[] = {
        {"no camera points", "slot", 1, 2, false},
        {"only a camera numbered 0", "camera", 0, 2, false},
        {"no position records", "camera", 1, 0, false},
        {"a camera beyond the records", "camera", 4, 2, true},
    };
    for (const Case& c : cases) {
        model.Attach(new cSceneGeometryResource("ship.mmod"));
        AddPoints(c.identifier, c.index, 1.0f);
        cModelledClass shipClass;
        shipClass.SetModel(model.Get());
        shipClass.AddCameraPositions(c.records);
        shipClass.Prepare(false);
        EXPECT_EQ(shipClass.movieCameraPositions != nullptr, c.kept) << c.what;
    }

    // A class without a model keeps its positions.
    cModelledClass plain;
    plain.AddCameraPositions(2);
    plain.Prepare(false);
    EXPECT_EQ(plain.pointReads, 0);
    EXPECT_NE(plain.movieCameraPositions, nullptr);
}
