#pragma once
// A small world for the traffic tests: a game object with its entity lists and script state, a
// traffic manager that tests against a view the test steers, the enumerations "SoldierTypes"
// (Rifleman 1, Sentry 2) and "LandVehicleclasses" (empty), the soldier classes of those names
// without models, and straight or square paths.
#include "core/math/BoundingBox.h"
#include "script/proptree/Enum.h"
#include "script/proptree/EnumLibrary.h"
#include "support/GameScript.h"
#include "units/SceneObject.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/TrafficItem.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficParams.h"
#include "units/traffic/TrafficView.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class cFakeTrafficView : public cTrafficView {
public:
    bool HasCamera() const override { return camera; }
    cVector3 CameraPosition() const override { return eye; }
    float FovValue() const override { return fov; }
    bool IsBoxVisible(const cBoundingBox& box) const override { return visible && (!boxTest || boxTest(box)); }
    int32_t LocalParty() const override { return localParty; }

    bool camera = true;
    cVector3 eye;
    float fov = 1.0f;
    bool visible = true;
    // When set, a box is in view only when it also passes this test.
    std::function<bool(const cBoundingBox&)> boxTest;
    int32_t localParty = 0;
};

class cTrafficTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        MSoldierClass::ClearAll();
        auto soldierTypes = std::make_unique<CEnum>();
        soldierTypes->Add("Rifleman", 1);
        soldierTypes->Add("Sentry", 2);
        enums.Add("SoldierTypes", std::move(soldierTypes));
        enums.Add("LandVehicleclasses", std::make_unique<CEnum>());
        ASSERT_TRUE(script.Run("SoldierClass = { Rifleman = {}, Sentry = {} }"));
        world().worldObjects = std::make_unique<WorldOperator>();
        auto made = std::make_unique<TrafficManager>();
        manager = made.get();
        auto fake = std::make_unique<cFakeTrafficView>();
        view = fake.get();
        manager->SetView(std::move(fake));
        world().traffic = std::move(made);
        GetWorldClock().worldTime = 0.0f;
    }
    void TearDown() override {
        root.reset();
        world().traffic.reset();
        world().worldObjects.reset();
        MSoldierClass::ClearAll();
        GetWorldClock().worldTime = 0.0f;
    }

    GameWorld& world() { return script.Game().world; }

    // A path entity at the root with the points given (in its own space, which is the world's).
    GamePath& Path(const std::vector<cVector3>& points, const cMatrix4& pose = cMatrix4{}) {
        auto* path = new GamePath();
        path->AddToScene(nullptr, world().worldObjects.get(), pose);
        for (const cVector3& p : points)
            path->path.AddPoint(p);
        path->path.RebuildSegments();
        return *path;
    }
    // n points along +z, gap apart, from the origin.
    GamePath& StraightPath(int32_t n, float gap) {
        std::vector<cVector3> points;
        for (int32_t i = 0; i < n; ++i)
            points.push_back({0.0f, 0.0f, gap * static_cast<float>(i)});
        return Path(points);
    }

    // A soldier record over the path: one Rifleman template, the reader's other defaults.
    static TrafficParams Record(GamePath& path, int32_t startPt, int32_t endPt) {
        TrafficParams record = TrafficParams::SceneDefaults();
        record.path = &path.path;
        record.startPt = startPt;
        record.endPt = endPt;
        record.templates[1] = 1.0f;
        return record;
    }

    static cVector3 At(const MSceneObject* entity) { return entity->localMatrix.Translation(); }
    template <class List> static std::vector<MSceneObject*> Listed(const List& list) {
        return std::vector<MSceneObject*>(list.begin(), list.end());
    }

    cGameScript script;
    CEnumLibrary enums;
    TrafficManager* manager = nullptr;
    cFakeTrafficView* view = nullptr;
    std::unique_ptr<TrafficItem> root = std::make_unique<TrafficItem>(nullptr);
};
