// A blast strikes the damageable entities within its range, less with distance, and spares the
// craft that set it off.
#include "units/weapons/AreaBlast.h"
#include "units/Fragile.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>

namespace {

class AreaBlastTest : public ::testing::Test {
protected:
    MFragile& Place(const cVector3& at) {
        auto entity = std::make_unique<MFragile>();
        cMatrix4 pose;
        pose.SetTranslation(at);
        entity->AddToScene(nullptr, &world, pose);
        entity->active = true;
        entity->maxHP = entity->hp = 1000.0f;
        entities.push_back(std::move(entity));
        return *entities.back();
    }
    void TearDown() override { entities.clear(); }

    WorldOperator world;
    std::vector<std::unique_ptr<MFragile>> entities;
};

TEST_F(AreaBlastTest, DamageFallsWithDistanceToNothingAtTheRange) {
    MFragile& centre = Place({10.0f, 0.0f, 0.0f});
    MFragile& halfway = Place({10.0f, 0.0f, 20.0f});
    MFragile& outside = Place({10.0f, 0.0f, 41.0f});
    MFragile& craft = Place({10.0f, 0.0f, 1.0f});
    EXPECT_EQ(ProjectileHit(&world, {10.0f, 0.0f, 0.0f}, 40.0f, 300.0f, &craft, &craft), 2);
    EXPECT_FLOAT_EQ(centre.hp, 700.0f);
    EXPECT_FLOAT_EQ(halfway.hp, 850.0f);
    EXPECT_FLOAT_EQ(outside.hp, 1000.0f);
    EXPECT_FLOAT_EQ(craft.hp, 1000.0f);
}

TEST_F(AreaBlastTest, ABlastWithoutRangeOrDamageOrWorldStrikesNothing) {
    MFragile& near = Place({0.0f, 0.0f, 1.0f});
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::array<std::array<float, 2>, 5> cases{
        {{0.0f, 100.0f}, {10.0f, 0.0f}, {-5.0f, 100.0f}, {kNaN, 100.0f}, {10.0f, kInf}}};
    for (const auto& [range, damage] : cases)
        EXPECT_EQ(ProjectileHit(&world, {}, range, damage, nullptr, nullptr), 0) << range << " " << damage;
    EXPECT_EQ(ProjectileHit(nullptr, {}, 10.0f, 100.0f, nullptr, nullptr), 0);
    EXPECT_FLOAT_EQ(near.hp, 1000.0f);
}

} // namespace
