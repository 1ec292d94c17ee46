// A spawn request's reference: an entity's current matrix while it lives, its last one after.
#include "ai/spawn/EntityOrPosition.h"

#include "core/math/Matrix4.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

cMatrix4 At(float x, float y, float z) {
    cMatrix4 m = cMatrix4::Identity();
    m.SetTranslation({x, y, z});
    return m;
}

TEST(EntityOrPosition, FollowsItsEntityAndKeepsItsLastPlaceWhenItGoes) {
    auto ship = std::make_unique<SEntity>();
    ship->SetWorldMatrix(At(10, 0, 20));
    cEntityOrPosition reference(ship.get());
    EXPECT_EQ(reference.GetMatrix().Translation(), (cVector3{10, 0, 20}));
    ship->SetWorldMatrix(At(30, 0, 40));
    EXPECT_EQ(reference.GetMatrix().Translation(), (cVector3{30, 0, 40}));

    // Another entity's removal changes nothing.
    auto other = std::make_unique<SEntity>();
    cEntityOrPosition second(other.get());
    other->NotifyRemoved();
    EXPECT_EQ(reference.Entity(), ship.get());

    ship->NotifyRemoved();
    EXPECT_EQ(reference.Entity(), nullptr);
    ship->SetWorldMatrix(At(99, 0, 99));
    EXPECT_EQ(reference.GetMatrix().Translation(), (cVector3{30, 0, 40}));
    // Deleting the entity later leaves the reference as it is.
    ship.reset();
    EXPECT_EQ(reference.GetMatrix().Translation(), (cVector3{30, 0, 40}));
}

TEST(EntityOrPosition, NoEntityIsAFixedPlace) {
    cEntityOrPosition none(static_cast<SEntity*>(nullptr));
    EXPECT_EQ(none.GetMatrix(), cMatrix4::Identity());
    cEntityOrPosition fixed(At(1, 2, 3));
    EXPECT_EQ(fixed.GetMatrix().Translation(), (cVector3{1, 2, 3}));
}

TEST(EntityOrPosition, AnAssignedReferenceNoLongerHearsOfItsOldEntity) {
    auto first = std::make_unique<SEntity>();
    auto second = std::make_unique<SEntity>();
    first->SetWorldMatrix(At(1, 0, 0));
    second->SetWorldMatrix(At(2, 0, 0));
    cEntityOrPosition reference(first.get());
    reference = cEntityOrPosition(second.get());
    EXPECT_EQ(first->cLinkHandle::Links().Count(), 0);
    // The copy made for the assignment is gone; only the reference holds the second entity.
    EXPECT_EQ(second->cLinkHandle::Links().Count(), 1);
    first->NotifyRemoved();
    EXPECT_EQ(reference.Entity(), second.get());
    // A copy links to the entity as well, and an entity deleted without a removal notice leaves
    // the references fixed instead of dangling.
    cEntityOrPosition copy(reference);
    EXPECT_EQ(copy.Entity(), second.get());
    second.reset();
    EXPECT_EQ(copy.GetMatrix(), cMatrix4::Identity());
    EXPECT_EQ(reference.GetMatrix(), cMatrix4::Identity());
}

} // namespace
