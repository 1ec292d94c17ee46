// The player's controlled entity and the focus node it implies, by the kind of unit: a plane and a
// squadron's first plane are followed, a ship or nothing clears the focus; the post-processing is
// handed each choice, the frame re-derives a lost focus, and a deleted entity lets go of itself;
// the player's own units are the controlled one and the planes of a controlled squadron.
#include "units/PlayerUnit.h"

#include "render/FocusNode.h"
#include "core/SingletonRegistry.h"
#include "render/PostProcessPipeline.h"
#include "scene/3dNode.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A unit of a given type code with its own scene node; every unit answers the vehicle code. A game
// entity, so that a squadron can find it by its id.
class cUnit : public SGameEntity {
public:
    cUnit(int32_t code, c3dNode* sceneNode) : SGameEntity(true, 0), node(sceneNode) { type = code; }
    bool IsType(int32_t code) const override { return code == EntityType::kVehicle || SGameEntity::IsType(code); }
    c3dNode* GetSceneNode() override { return node; }
    c3dNode* node;
};

// An entity that is no unit at all (a building, a cloud).
class cProp : public SEntity {
public:
    explicit cProp(c3dNode* sceneNode) : node(sceneNode) { type = 61; }
    c3dNode* GetSceneNode() override { return node; }
    c3dNode* node;
};

// Runs the world's removal passes until removed entities are deleted.
void ProcessRemovals(WorldOperator& world) {
    for (int i = 0; i < 4; ++i) {
        SEntity::ProcessKillsAndRemovals();
        world.MarkDeadForDeletion();
        world.DeleteCountedDown();
    }
}

class PlayerUnitTest : public ::testing::Test {
protected:
    void SetUp() override { pipeline = new cPostProcessPipeline(); }
    void TearDown() override {
        SetPlayerUnit(nullptr);
        DestroySingletons();
    }

    // Owned by the singleton registry.
    cPostProcessPipeline* pipeline = nullptr;
    cRefPtr<c3dNode> planeNode{new c3dNode(cString("plane"))};
    cRefPtr<c3dNode> shipNode{new c3dNode(cString("ship"))};
    cRefPtr<c3dNode> squadronNode{new c3dNode(cString("squadron"))};
};

} // namespace

TEST_F(PlayerUnitTest, FocusFollowsTheUnitByItsKind) {
    WorldOperator world;
    auto* plane = new cUnit(EntityType::kPlane, planeNode.Get());
    plane->Insert(nullptr, &world, cMatrix4::Identity());
    auto* ship = new cUnit(EntityType::kShip, shipNode.Get());
    ship->Insert(nullptr, &world, cMatrix4::Identity());
    auto* prop = new cProp(shipNode.Get());
    prop->Insert(nullptr, &world, cMatrix4::Identity());
    auto* squadron = new MPlaneSquadron();
    squadron->Insert(nullptr, &world, cMatrix4::Identity());
    auto* emptySquadron = new MPlaneSquadron();
    emptySquadron->Insert(nullptr, &world, cMatrix4::Identity());
    squadron->SetPlane(0, plane);

    const struct {
        const char* what;
        SEntity* controlled;
        SEntity* unit;
        c3dNode* focus;
    } cases[] = {
        {"a plane", plane, plane, planeNode.Get()},
        {"a ship", ship, ship, nullptr},
        {"a squadron: its first plane", squadron, plane, planeNode.Get()},
        {"a squadron without planes", emptySquadron, nullptr, nullptr},
        {"no unit", prop, nullptr, nullptr},
        {"nothing", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // A focus left from the case before must not survive the choice.
        SetFocusNode(squadronNode.Get());
        SetPlayerUnit(c.controlled);
        EXPECT_EQ(GetControlledEntity(), c.controlled) << c.what;
        EXPECT_EQ(GetPlayerUnit(), c.unit) << c.what;
        EXPECT_EQ(GetFocusNode(), c.focus) << c.what;
        EXPECT_EQ(pipeline->FocusNode(), c.focus) << c.what;
    }
}

TEST_F(PlayerUnitTest, TheFrameRederivesALostFocusUnlessTheUnitIsDead) {
    WorldOperator world;
    auto* plane = new cUnit(EntityType::kPlane, planeNode.Get());
    plane->Insert(nullptr, &world, cMatrix4::Identity());
    SetPlayerUnit(plane);
    SetFocusNode(nullptr);
    RefreshFocusNode();
    EXPECT_EQ(GetFocusNode(), planeNode.Get());
    // A focus that is set is left alone.
    SetFocusNode(shipNode.Get());
    RefreshFocusNode();
    EXPECT_EQ(GetFocusNode(), shipNode.Get());

    SetFocusNode(nullptr);
    plane->deadMeat = true;
    RefreshFocusNode();
    EXPECT_EQ(GetFocusNode(), nullptr);
}

TEST_F(PlayerUnitTest, ADeletedUnitLetsGoOfTheFocusAndTheControl) {
    WorldOperator world;
    auto* squadron = new MPlaneSquadron();
    squadron->Insert(nullptr, &world, cMatrix4::Identity());
    auto* plane = new cUnit(EntityType::kPlane, planeNode.Get());
    plane->Insert(nullptr, &world, cMatrix4::Identity());
    squadron->SetPlane(0, plane);
    SetPlayerUnit(squadron);
    ASSERT_EQ(GetFocusNode(), planeNode.Get());

    plane->Remove(KillReason::kSoft);
    ProcessRemovals(world);
    EXPECT_EQ(GetFocusNode(), nullptr);
    EXPECT_EQ(squadron->Plane(0), nullptr);
    EXPECT_EQ(GetPlayerUnit(), nullptr);
    EXPECT_EQ(GetControlledEntity(), squadron);
    RefreshFocusNode();
    EXPECT_EQ(GetFocusNode(), nullptr);

    squadron->Remove(KillReason::kSoft);
    ProcessRemovals(world);
    EXPECT_EQ(GetControlledEntity(), nullptr);
}

TEST_F(PlayerUnitTest, IsPlayerUnitCountsThePlanesOfTheControlledSquadron) {
    WorldOperator world;
    auto add = [&world](SEntity* entity) {
        entity->Insert(nullptr, &world, cMatrix4::Identity());
        return entity;
    };
    auto* squadron = static_cast<MPlaneSquadron*>(add(new MPlaneSquadron()));
    auto* otherSquadron = static_cast<MPlaneSquadron*>(add(new MPlaneSquadron()));
    SEntity* lead = add(new MPlane());
    SEntity* wing = add(new MPlane());
    SEntity* stranger = add(new MPlane());
    SEntity* loose = add(new MPlane());
    SEntity* ship = add(new cUnit(EntityType::kShip, shipNode.Get()));
    squadron->SetPlane(0, lead);
    squadron->SetPlane(1, wing);
    otherSquadron->SetPlane(0, stranger);

    const struct {
        const char* what;
        SEntity* controlled;
        std::vector<SEntity*> own;
    } cases[] = {
        {"nothing controlled", nullptr, {}},
        {"a squadron", squadron, {squadron, lead, wing}},
        {"a ship", ship, {ship}},
    };
    for (const auto& c : cases) {
        SetPlayerUnit(c.controlled);
        EXPECT_FALSE(IsPlayerUnit(nullptr)) << c.what;
        for (SEntity* entity : {static_cast<SEntity*>(squadron), static_cast<SEntity*>(otherSquadron), lead, wing,
                                stranger, loose, ship}) {
            const bool own = std::find(c.own.begin(), c.own.end(), entity) != c.own.end();
            EXPECT_EQ(IsPlayerUnit(entity), own) << c.what << ", entity " << entity->Id();
        }
    }

    // A plane that leaves its squadron is no longer the player's.
    SetPlayerUnit(squadron);
    squadron->SetPlane(1, nullptr);
    EXPECT_FALSE(IsPlayerUnit(wing));
    EXPECT_TRUE(IsPlayerUnit(lead));
}
