// The strategic AI's squadron queries on real planes: a bomber squadron that has dropped its load
// and cannot reload in the air is sent home (here, without a base, to its border zone: the retreat
// order), one still carrying a bomb or led by a fighter is not; and a squadron that is leaving the
// map no longer counts as an active unit.
#include "ai/HighLvlAI.h"

#include "core/math/Matrix4.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/air/PlaneFixture.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/squadron/HomeBaseTarget.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

class UnarmedBombersHomeTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        bomberClass.Attach(MakeClass(kFighterKeys, VehicleKind::DiveBomber));
        fighterClass.Attach(MakeClass(kFighterKeys, VehicleKind::Fighter));
        // Wheeled planes: a floatplane squadron has nowhere to go home to.
        bomberClass->minWaterSpd = fighterClass->minWaterSpd = 10.0f;
    }

    // A 2 x 2 km playing area for the world the code reads, whose border zones the squadrons
    // retreat to.
    static void SetUpPlayfield() {
        std::array<cVector3, 16> corners{};
        corners[6 * 2] = {-1000.0f, 0.0f, 1000.0f};
        corners[6 * 2 + 1] = {1000.0f, 0.0f, -1000.0f};
        ASSERT_NE(g_World, nullptr);
        g_World->playfield.Setup(6, corners, 20000.0f, 20000.0f);
    }
    void TearDown() override {
        MVehicle::deviceReloadEnabled = true;
        squadron.reset();
        planes.clear();
        PlaneTest::TearDown();
    }

    MPlaneSquadron& MakeSquadron(MPlaneClass* cls, VehicleKind kind) {
        squadron = std::make_unique<MPlaneSquadron>();
        squadron->SetPlaneClass(cls);
        for (int32_t i = 0; i < 2; ++i) {
            std::unique_ptr<MPlane> plane = CreatePlaneOfKind(kind, 0);
            plane->AttachClass(cls);
            cMatrix4 m;
            m.SetTranslation({50.0f * static_cast<float>(i), 800.0f, 0.0f});
            plane->SetLocalMatrix(m);
            CPropTree properties;
            properties.SetFloat("VelocitySI", cls->travelSpeed);
            plane->ReadCreationProperties(&properties);
            plane->active = true;
            EXPECT_TRUE(squadron->AddPlane(plane.get(), i));
            planes.push_back(std::move(plane));
        }
        squadron->Activate();
        squadron->reloadEnabled = false;
        return *squadron;
    }

    GameWorld world;
    cRefPtr<MPlaneClass> bomberClass;
    cRefPtr<MPlaneClass> fighterClass;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::unique_ptr<MPlaneSquadron> squadron;
};

} // namespace

TEST_F(UnarmedBombersHomeTest, OnlyAnEmptyBomberSquadronThatCannotReloadIsSentHome) {
    cGameScript game;
    SetUpPlayfield();
    PlaneLoadout loadout(game);
    MPlaneSquadron& wing = MakeSquadron(bomberClass.Get(), VehicleKind::DiveBomber);
    MBombPlatformEntity* rack = loadout.Mount(*wing.PlaneAt(1), PlaneLoadout::kBombs, 1);
    ASSERT_NE(rack, nullptr);

    const auto sends = [&]() {
        const int32_t before = MNetEntity::postedCommands.Count();
        const bool sent = HighLvlAI::SendUnarmedBombersHome(&wing);
        EXPECT_EQ(MNetEntity::postedCommands.Count() - before, sent ? 1 : 0);
        return sent;
    };
    // The wingman still carries its bomb; with the game-wide reload on nobody goes home.
    MVehicle::deviceReloadEnabled = false;
    EXPECT_FALSE(sends());
    loadout.Empty(*rack);
    MVehicle::deviceReloadEnabled = true;
    EXPECT_FALSE(sends());
    MVehicle::deviceReloadEnabled = false;
    HomeBaseOrder home = GetHomeBaseTarget(wing);
    ASSERT_EQ(home.order, &g_orderKinds.retreat);
    ASSERT_TRUE(sends());
    EXPECT_EQ(wing.GameUnit()->GetCurrentOrder(), &g_orderKinds.retreat);
    const cVector3 goal = wing.GameUnit()->GetCurrentTarget().GetPosition();
    EXPECT_FLOAT_EQ(goal.x, home.target.GetPosition().x);
    EXPECT_FLOAT_EQ(goal.z, home.target.GetPosition().z);
    EXPECT_GT(std::abs(goal.x) + std::abs(goal.z), 100.0f);
    EXPECT_FALSE(HighLvlAI::SendUnarmedBombersHome(nullptr));
}

TEST_F(UnarmedBombersHomeTest, FightersStayAndALeavingSquadronIsNoLongerActive) {
    SetUpPlayfield();
    MVehicle::deviceReloadEnabled = false;
    MPlaneSquadron& wing = MakeSquadron(fighterClass.Get(), VehicleKind::Fighter);
    const int32_t before = MNetEntity::postedCommands.Count();
    EXPECT_FALSE(HighLvlAI::SendUnarmedBombersHome(&wing));
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before);

    EXPECT_TRUE(HighLvlAI::IsShipOrActiveSquadron(&wing));
    wing.retreatInProgress = true;
    EXPECT_FALSE(HighLvlAI::IsShipOrActiveSquadron(&wing));
    // Neither a ship nor a squadron: a plane on its own.
    EXPECT_FALSE(HighLvlAI::IsShipOrActiveSquadron(wing.PlaneAt(0)));
    EXPECT_FALSE(HighLvlAI::IsShipOrActiveSquadron(nullptr));
}
