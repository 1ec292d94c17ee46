// The captain screen in a session: the local player's claim of the controlled unit's command role
// while the screen is wanted, its release when it is not, when the player moves to another unit
// (the old unit's release first) and when no unit is left.
#include "screens/hud/Captain.h"

#include "core/SingletonRegistry.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Sent() {
    static std::vector<std::string> sent;
    return sent;
}

void RecordRoleOwner(SEntity* unit, int32_t roles, int32_t value) {
    Sent().push_back(std::string(unit->GetName()) + (value ? " claim " : " release ") + std::to_string(roles));
}

class CaptainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sent().clear();
        world.worldObjects = std::make_unique<WorldOperator>();
        world.localPlayer = kLocal;
        world.session.SetMode(MMultiPlayer::kModeClient);
        captain.SetRoleSender(&RecordRoleOwner);
    }
    void TearDown() override {
        SetPlayerUnit(nullptr);
        world.session.SetMode(MMultiPlayer::kModeNone);
        world.worldObjects.reset();
        DestroySingletons();
        Sent().clear();
    }

    MVehicle* Unit(const char* name) {
        auto* unit = new MVehicle();
        unit->SetName(name);
        unit->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
        unit->roleOwner[0] = GICaptain::kOpenSlot;
        return unit;
    }
    // One frame; the messages it sent.
    std::vector<std::string> Frame() {
        Sent().clear();
        captain.Update(0.0f);
        return Sent();
    }

    static constexpr int32_t kLocal = 2;
    GameWorld world;
    GICaptain captain;
};

using Messages = std::vector<std::string>;

} // namespace

TEST_F(CaptainTest, TheCommandRoleIsClaimedWhileWantedAndReleasedOldUnitFirst) {
    MVehicle* first = Unit("first");
    MVehicle* second = Unit("second");
    SetPlayerUnit(first);
    EXPECT_EQ(Frame(), Messages{}) << "the screen is not wanted: nothing to claim";
    captain.Show();
    EXPECT_EQ(Frame(), Messages{"first claim 1"});
    first->roleOwner[0] = kLocal; // the session grants it
    EXPECT_EQ(Frame(), Messages{});

    SetPlayerUnit(second);
    EXPECT_EQ(Frame(), (Messages{"first release 1", "second claim 1"}));
    EXPECT_EQ(captain.TrackedUnit(), second);
    // Another player commands it: no claim.
    second->roleOwner[0] = 5;
    EXPECT_EQ(Frame(), Messages{});
    second->roleOwner[0] = kLocal;
    captain.Hide();
    EXPECT_EQ(Frame(), Messages{"second release 1"});

    // No unit left: the tracked one is let go.
    SetPlayerUnit(nullptr);
    EXPECT_EQ(Frame(), Messages{"second release 1"});
    EXPECT_EQ(captain.TrackedUnit(), nullptr);
    EXPECT_EQ(Frame(), Messages{});

    // Leaving a unit whose role another player holds releases nothing of it.
    MVehicle* third = Unit("third");
    third->roleOwner[0] = 5;
    MVehicle* fourth = Unit("fourth");
    captain.Show();
    SetPlayerUnit(third);
    EXPECT_EQ(Frame(), Messages{});
    SetPlayerUnit(fourth);
    EXPECT_EQ(Frame(), Messages{"fourth claim 1"});
}

TEST_F(CaptainTest, SinglePlayClaimsNothing) {
    world.session.SetMode(MMultiPlayer::kModeNone);
    SetPlayerUnit(Unit("alone"));
    captain.Show();
    EXPECT_EQ(Frame(), Messages{});
}
