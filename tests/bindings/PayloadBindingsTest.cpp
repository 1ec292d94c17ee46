// The projectiles and guns below a plane and a squadron, found level by level, through real Lua.
#include "bindings/BindingGame.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/devices/Gun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PayloadBindingsTest : public ::testing::Test {
protected:
    // A child of the type under the parent, known to scripts by its name.
    SGameEntity* Child(SEntity* parent, const char* name, int32_t type) {
        auto* child = new SGameEntity(true, 0);
        child->SetName(name);
        child->SetTypeCode(type);
        child->AddToScene(parent, script.game.world.worldObjects.get(), cMatrix4{});
        SEntity::InitOne(child, false);
        script.Run(std::string(name) + " = thisTable['" + child->Key().CStr() + "']");
        return child;
    }
    cBindingGame script;
};

} // namespace

TEST_F(PayloadBindingsTest, APlanesBombsAreListedAndCountedFromOneAndASquadronsCoverItsPlanes) {
    MPlane* lead = script.Adopt(new MPlane(), "Lead", EntityType::kPlane, {});
    MPlane* second = script.Adopt(new MPlane(), "Second", EntityType::kPlane, {});
    SGameEntity* rack = Child(lead, "Rack", 37);
    Child(rack, "BombB", 42);
    Child(lead, "BombA", 42);
    Child(second, "BombC", 42);
    Child(second, "Gun", 32);
    EXPECT_EQ(script.Text("#GetPayloads(Lead)"), "2");
    // Level by level: the bomb on the plane before the one on its rack.
    EXPECT_EQ(script.Text("GetPayloads(Lead)[1] == BombA and GetPayloads(Lead)[2] == BombB"), "true");
    EXPECT_EQ(script.Text("#GetGuns(Lead)"), "0");
    for (const char* position : {"0", "1", "-5"})
        EXPECT_EQ(script.Text(std::string("GetPayload(Lead, ") + position + ") == BombA"), "true") << position;
    EXPECT_EQ(script.Text("GetPayload(Lead, 2) == BombB"), "true");
    EXPECT_EQ(script.Text("select('#', GetPayload(Lead, 3))"), "0");

    auto* squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {});
    squadron->SetPlane(0, lead);
    squadron->SetPlane(1, second);
    EXPECT_EQ(script.Text("#GetPayloads(Wing)"), "3");
    // The walk goes level by level over both planes: the second plane's bomb comes before the
    // one on the first plane's rack.
    EXPECT_EQ(script.Text("GetPayload(Wing, 1) == BombA and GetPayload(Wing, 2) == BombC"), "true");
    EXPECT_EQ(script.Text("GetPayload(Wing, 3) == BombB"), "true");
    EXPECT_EQ(script.Text("GetGun(Wing, 1) == Gun and #GetGuns(Wing) == 1"), "true");
    EXPECT_EQ(script.Text("select('#', GetGun(Wing, 2))"), "0");
}

// Guns chosen by number: the platform each was mounted on, not their place in the walk. The gun
// on platform 3 comes first in the walk, so a mix-up of number and place shows.
TEST_F(PayloadBindingsTest, AGunChosenByNumberIsTheOneOnThatPlatform) {
    MPlane* plane = script.Adopt(new MPlane(), "Plane", EntityType::kPlane, {});
    const auto gun = [&](SEntity* parent, const char* name, int32_t platform) {
        auto* made = new MGun();
        made->platformIndex = platform;
        made->SetName(name);
        made->AddToScene(parent, script.game.world.worldObjects.get(), cMatrix4{});
        SEntity::InitOne(made, false);
        script.Run(std::string(name) + " = thisTable['" + made->Key().CStr() + "']");
    };
    gun(plane, "Tail", 3);
    SGameEntity* turret = Child(plane, "Turret", 37);
    gun(turret, "Nose", 1);
    EXPECT_EQ(script.Text("GetGun(Plane, 1) == Tail and GetGun(Plane, 2) == Nose"), "true");
    EXPECT_EQ(script.Text("GetGun(Plane, 1, true) == Nose"), "true");
    EXPECT_EQ(script.Text("GetGun(Plane, 3, true) == Tail"), "true");
    EXPECT_EQ(script.Text("GetGun(Plane, 1, false) == Tail"), "true") << "false chooses by place";
    EXPECT_EQ(script.Text("select('#', GetGun(Plane, 2, true))"), "0");
    EXPECT_EQ(script.Text("select('#', GetGun(Plane, 0, true))"), "0");
}
