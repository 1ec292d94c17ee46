#include "units/naval/ShipPiece.h"

#include "world/SpatialGrid.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/geometry/Conversions.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class ShipPieceTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler.Init(1);
        scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
    }
    void TearDown() override {
        world.reset();
        scene.reset();
    }

    // A body whose box reaches 2 to the sides, 1 up and down and 4 fore and aft, at the pose.
    Dyn::Body* MakeBody(const cMatrix4& pose) {
        Dyn::ShapeDesc box;
        box.halfExtents = {2.0f, 1.0f, 4.0f};
        const Dyn::ShapeDesc* shapes[1] = {&box};
        Dyn::BodyDesc desc;
        desc.transform = Dyn::FromMatrix44(pose);
        desc.shapes = shapes;
        desc.shapeCount = 1;
        return scene->CreateBody(desc);
    }

    // A piece in the world with a body at the position, in the grid.
    MShipPiece* AddPiece(const cVector3& at) {
        auto* piece = new MShipPiece();
        cMatrix4 pose;
        pose.SetTranslation(at);
        piece->AddToScene(nullptr, world.get(), pose);
        piece->SetBody(MakeBody(pose));
        piece->EnterGrid();
        return piece;
    }

    bool InTypeList(SEntity* e) const {
        const auto& list = world->TypeList(MShipPiece::kTypeCode);
        return std::find(list.begin(), list.end(), e) != list.end();
    }

    bool GridHits(const cVector3& from, const cVector3& to, HitRecord& hit) {
        return GetSpatialGrid()->QuerySegment(from, to, nullptr, hit);
    }

    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    std::unique_ptr<WorldOperator> world = std::make_unique<WorldOperator>();
};

TEST_F(ShipPieceTest, ConstructionGivesTheTypeAndTheListOfPieces) {
    auto first = std::make_unique<MShipPiece>();
    auto second = std::make_unique<MShipPiece>();
    EXPECT_EQ(first->TypeCode(), 88);
    EXPECT_STREQ(first->GetTypeName(), "SHIPPARTS");
    EXPECT_STREQ(first->GetClassName(), "Entity");
    EXPECT_TRUE(first->IsType(0));
    EXPECT_TRUE(first->IsType(88));
    EXPECT_FALSE(first->IsType(6));
    EXPECT_EQ(first->collideTime, 60.0f);
    EXPECT_EQ(first->age, 0.0f);
    EXPECT_EQ(first->GetBody(), nullptr);
    EXPECT_FALSE(first->IsDetached());
    EXPECT_EQ(first->GetUpdateCallback()->Owner(), first.get());
    EXPECT_EQ(first->GetGridItem(), &first->GridItem());

    EXPECT_EQ(MShipPiece::FirstPiece(), second.get());
    EXPECT_EQ(second->NextPiece(), first.get());
    auto third = std::make_unique<MShipPiece>();
    second.reset();
    EXPECT_EQ(MShipPiece::FirstPiece(), third.get());
    EXPECT_EQ(third->NextPiece(), first.get());
    third.reset();
    first.reset();
    EXPECT_EQ(MShipPiece::FirstPiece(), nullptr);
}

TEST_F(ShipPieceTest, APieceInTheWorldIsListedAndHitThroughTheGrid) {
    MShipPiece* piece = AddPiece({100, 0, 50});
    EXPECT_TRUE(InTypeList(piece));
    EXPECT_TRUE(piece->bodyReady);
    EXPECT_TRUE(piece->GridItem().InGrid());

    HitRecord hit;
    hit.value = 5;
    ASSERT_TRUE(GridHits({100, 0, 0}, {100, 0, 100}, hit));
    EXPECT_EQ(hit.hitEntity, piece);
    // The body's box carries the shapes' small skin.
    EXPECT_NEAR(hit.hitPoint.z, 46.0f, 0.05f);
    EXPECT_EQ(hit.zone, 10);
    EXPECT_EQ(hit.value, -1);

    // A piece whose body sits 10 ahead of it (its shape centre) stands in the grid with the body's
    // box, 46 to 54, not its own place's 36 to 44: a shell from 45 on finds it.
    auto* bow = new MShipPiece();
    bow->shapeCentre = {0, 0, 10};
    cMatrix4 place;
    place.SetTranslation({200, 0, 40});
    bow->AddToScene(nullptr, world.get(), place);
    cMatrix4 pose;
    pose.SetTranslation({200, 0, 50});
    bow->SetBody(MakeBody(pose));
    bow->EnterGrid();
    HitRecord front;
    ASSERT_TRUE(GridHits({200, 0, 45}, {200, 0, 60}, front));
    EXPECT_EQ(front.hitEntity, bow);
}

TEST_F(ShipPieceTest, SegmentTestFollowsTheBodyAndAMissLeavesTheRecord) {
    MShipPiece piece;
    cMatrix4 pose;
    MatrixRotationY(pose, 1.5707964f);
    pose.SetTranslation({10, 0, 0});
    piece.SetBody(MakeBody(pose));

    // Turned a quarter, the long side lies along x: from 6 to 14.
    HitRecord hit;
    ASSERT_TRUE(piece.TestSegment({0, 0, 0}, {20, 0, 0}, hit));
    EXPECT_NEAR(hit.hitPoint.x, 6.0f, 0.05f);
    EXPECT_EQ(hit.hitEntity, &piece);
    EXPECT_EQ(hit.zone, 10);

    HitRecord untouched;
    untouched.zone = 3;
    untouched.value = 7;
    untouched.hitPoint = {1, 2, 3};
    EXPECT_FALSE(piece.TestSegment({0, 5, -10}, {20, 5, 10}, untouched));
    EXPECT_EQ(untouched.zone, 3);
    EXPECT_EQ(untouched.value, 7);
    EXPECT_EQ(untouched.hitPoint, (cVector3{1, 2, 3}));
    EXPECT_EQ(untouched.hitEntity, nullptr);

    MShipPiece bodiless;
    EXPECT_FALSE(bodiless.TestSegment({0, 0, 0}, {20, 0, 0}, untouched));
}

TEST_F(ShipPieceTest, InterpolationPlacesThePieceOffTheShapeCentre) {
    MShipPiece piece;
    cMatrix4 kept;
    kept.SetTranslation({1, 2, 3});
    piece.AddToScene(nullptr, world.get(), kept);
    // Without a body the world matrix stays.
    piece.Interpolate(0.05f);
    EXPECT_EQ(piece.GetWorldMatrix(), kept);

    cMatrix4 pose;
    MatrixRotationY(pose, 1.5707964f);
    pose.SetTranslation({10, 0, 0});
    Dyn::Body* body = MakeBody(pose);
    piece.SetBody(body);
    piece.shapeCentre = {0, 0, 5};
    cRefPtr<c3dNode> bow(new c3dNode("bow"));
    bow->Release();
    piece.node = bow.Get();
    piece.Interpolate(0.05f);
    EXPECT_EQ(bow->GetLocalMatrix(), piece.GetWorldMatrix());
    // The centre's offset turned with the body: forward is +x.
    const cVector3 at = piece.GetWorldMatrix().Translation();
    EXPECT_NEAR(at.x, 5.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    EXPECT_NEAR(piece.GetWorldMatrix().m[2][0], 1.0f, 1e-6f);

    // Half way through a step the pose lies half way between the previous and the current one.
    const Dyn::Matrix34 previous = body->GetTransform();
    Dyn::Matrix34 moved = previous;
    moved.translation.x = 20.0f;
    body->SetTransform(moved);
    body->GetMotion()->previousTransform = previous;
    piece.Interpolate(0.025f);
    EXPECT_NEAR(piece.GetWorldMatrix().Translation().x, 10.0f, 1e-4f);
}

TEST_F(ShipPieceTest, DetachTakesThePieceOutOfEverythingOnce) {
    MShipPiece* piece = AddPiece({0, 0, 0});
    auto* other = new MShipPiece();
    other->AddToScene(nullptr, world.get(), cMatrix4{});
    piece->partner = other;
    other->partner = piece;
    const uint32_t bodies = scene->DynamicBodyCount();

    piece->Detach();
    EXPECT_TRUE(piece->IsDetached());
    EXPECT_FALSE(InTypeList(piece));
    EXPECT_FALSE(piece->GridItem().InGrid());
    EXPECT_EQ(piece->GetBody(), nullptr);
    EXPECT_EQ(other->partner, nullptr);
    EXPECT_TRUE(piece->removalPending);
    EXPECT_EQ(piece->killReason, KillReason::kHarm);
    scene->FlushRemovedBodies();
    EXPECT_EQ(scene->DynamicBodyCount(), bodies - 1);
    HitRecord hit;
    EXPECT_FALSE(GridHits({0, 0, -10}, {0, 0, 10}, hit));

    // Marking it for deletion does not detach it again: new partner links stay.
    piece->partner = other;
    other->partner = piece;
    piece->MarkForDeletion();
    EXPECT_EQ(other->partner, piece);
    EXPECT_EQ(piece->partner, other);
    piece->partner = nullptr;
    other->partner = nullptr;
    SEntity::ProcessKillsAndRemovals();
}

TEST_F(ShipPieceTest, TheLastPieceDetachesTheSharedClone) {
    MShipPiece* piece = AddPiece({0, 0, 0});
    cRefPtr<c3dNode> root(new c3dNode("root"));
    auto* clone = new c3dNode("clone");
    root->AddChild(clone);
    piece->modelClone = clone;
    piece->Detach();
    EXPECT_EQ(piece->modelClone, nullptr);
    EXPECT_EQ(root->GetFirstChild(), nullptr);
}

TEST_F(ShipPieceTest, MarkingForDeletionDetaches) {
    MShipPiece* piece = AddPiece({0, 0, 0});
    piece->MarkForDeletion();
    EXPECT_TRUE(piece->IsDetached());
    EXPECT_FALSE(InTypeList(piece));
    EXPECT_FALSE(piece->GridItem().InGrid());
    SEntity::ProcessKillsAndRemovals();
    world->DeleteCountedDown();
    world->DeleteCountedDown();
}

TEST_F(ShipPieceTest, DeletedWithoutMarkingItLeavesTheGridAndItsBody) {
    MShipPiece* piece = AddPiece({0, 0, 0});
    const uint32_t bodies = scene->DynamicBodyCount();
    world.reset();
    HitRecord hit;
    EXPECT_FALSE(GridHits({0, 0, -10}, {0, 0, 10}, hit));
    EXPECT_EQ(MShipPiece::FirstPiece(), nullptr);
    scene->FlushRemovedBodies();
    EXPECT_EQ(scene->DynamicBodyCount(), bodies - 1);
    (void)piece;
}

} // namespace
