// Planes take part in the world step through their update node: the step pass flies them, the
// late-step pass runs their late step, and the interpolation pass leaves them where they are; the
// shooting list follows the gun fire the late step sees.
#include "PlaneFixture.h"

#include "units/air/PlaneShootingList.h"
#include "world/update/PriorityList.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

TEST_F(PlaneTest, TheWorldStepPassesFlyAPlaneAndTheInterpolationPassDoesNot) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    GetWorldClock().multiThreaded = false;
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 400.0f, 100.0f);
    plane->initialised = true;
    AddPendingUpdateNodes();
    ASSERT_NE(plane->GetUpdateCallback(), nullptr);

    const float flownBefore = plane->flight.planeflown;
    for (int32_t i = 0; i < 20; ++i)
        RunStepPasses();
    EXPECT_NEAR(plane->GetWorldPosition().z, 100.0f, 5.0f);
    EXPECT_NEAR(plane->flight.planeflown - flownBefore, 1.0f, 1e-3f);
    const cVector3 at = plane->GetWorldPosition();
    RunInterpolationPass(0.02f);
    EXPECT_EQ(plane->GetWorldPosition().z, at.z);

    plane.reset();
    // A plane gone from the world leaves the lists with it.
    RunStepPasses();
    GetWorldClock().multiThreaded = true;
}

TEST_F(PlaneTest, AFiringPlaneIsInTheShootingListUntilItStopsOrGoes) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 400.0f, 100.0f);
    plane->active = true;
    PlaneShootingList& list = PlaneShootingList::Get();
    for (const bool firing : {true, false, true}) {
        plane->gunFire = firing;
        plane->Step(0.05f);
        plane->LateStep(0.05f);
        EXPECT_EQ(list.Contains(plane.get()), firing);
        EXPECT_EQ(plane->shootingListIn, firing);
    }
    plane.reset();
    EXPECT_EQ(list.Size(), 0u);
}

namespace {

// A node of the planes' list that notes, in the first pass, where the plane stands.
class cPlaneWatcher : public SEntity {
public:
    class cNode : public cPriorityList {
    public:
        explicit cNode(cPlaneWatcher* watcher) : cPriorityList(watcher, 1), watcher(watcher) {}
        void Advance(float dt) override {
            if (dt == WorldClock::kStep) watcher->seen = watcher->plane->localMatrix.Translation();
        }
        cPlaneWatcher* watcher;
    };
    explicit cPlaneWatcher(MPlane* plane) : plane(plane) { Activate(); }
    MPlane* plane;
    cVector3 seen;
    cNode node{this};
};

} // namespace

// The pilots of the planes' list decide while every plane of it still stands where the pass found
// it: the planes move in the next list, whichever order the workers take them in.
TEST_F(PlaneTest, PlanesMoveOnlyOnceEveryNodeOfTheirListHasRun) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    GetWorldClock().multiThreaded = false;
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 400.0f, 100.0f);
    plane->initialised = true;
    cPlaneWatcher watcher(plane.get());
    AddPendingUpdateNodes();
    for (int32_t step = 0; step < 3; ++step) {
        const cVector3 before = plane->localMatrix.Translation();
        RunStepPasses();
        EXPECT_EQ(watcher.seen.z, before.z) << step;
        // About 100 m/s along z: 5 m a step.
        EXPECT_NEAR(plane->localMatrix.Translation().z - before.z, 5.0f, 0.5f) << step;
    }
    GetWorldClock().multiThreaded = true;
}
